/*
 * Wraps library loading. RestrictLibrarySearch limits the process's default search to System32.
 * LoadLibraryFrom loads only from a full path, and what that library needs comes from its own
 * folder and System32. FindExport and UnloadLibrary work on the handle it returns.
 */
#include "platform/DynamicLibrary.h"

#include "platform/LastError.h"

#include "platform/win32/WindowsApi.h"

#include <cstring>

namespace Platform
{
void RestrictLibrarySearch()
{
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

LibraryHandle LoadLibraryFrom(const std::wstring& path)
{
    // Only a full path: "X:\..." or "\\server\...".
    const bool full = (path.size() > 2 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
                      (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\');
    if (!full)
    {
        ::SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // No message box for a library that cannot be loaded: the caller reports it. What the
    // library needs comes from its own folder and System32 only.
    const UINT previousMode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // Forward slashes become backslashes: "C:/a/b.dll" is loaded as "C:\a\b.dll".
    std::wstring native = path;
    for (wchar_t& c : native)
    {
        if (c == L'/')
            c = L'\\';
    }
    HMODULE module =
        ::LoadLibraryExW(native.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    // The load's error is saved before the error mode is restored. On success the last error is
    // then set to ERROR_SUCCESS.
    const DWORD error = ::GetLastError();
    ::SetErrorMode(previousMode);
    ::SetLastError(module != nullptr ? ERROR_SUCCESS : error);
    return module;
}

ExportAddress FindExport(LibraryHandle library, const char* name)
{
    if (library == nullptr || name == nullptr)
    {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    FARPROC address = ::GetProcAddress(static_cast<HMODULE>(library), name);
    if (address == nullptr)
        return nullptr;
    ExportAddress function;
    static_assert(sizeof function == sizeof address, "export addresses differ in size");
    // The address is copied byte for byte into the export type; the static_assert guarantees the
    // sizes match.
    std::memcpy(&function, &address, sizeof function);
    return function;
}

bool UnloadLibrary(LibraryHandle library)
{
    if (library == nullptr)
    {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return ::FreeLibrary(static_cast<HMODULE>(library)) != 0;
}
}
