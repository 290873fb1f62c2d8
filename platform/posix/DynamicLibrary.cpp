/*
 * Loads, searches and unloads shared libraries through dlopen and dlsym. Each outcome is recorded
 * as a platform error code, and dlopen failures are split into not-found and bad-format.
 */
#include "platform/DynamicLibrary.h"

#include "platform/LastError.h"
#include "platform/TextConversion.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>

namespace Platform
{
namespace
{
// dlopen's own message is the only way to tell a missing dependency from a bad file.
bool MissingDependency(const char* message)
{
    return message != nullptr && std::strstr(message, "cannot open shared object file") != nullptr;
}
}

// Does nothing, because LoadLibraryFrom always hands dlopen a name containing a slash, so no
// search path is ever consulted.
void RestrictLibrarySearch()
{
}

LibraryHandle LoadLibraryFrom(const std::wstring& path)
{
    std::string narrow = WideToFileName(path);
    if (narrow.empty())
    {
        SetLastError(kErrorModNotFound);
        return nullptr;
    }
    // dlopen searches whenever the name has no slash; a relative name is taken
    // from the current folder instead, as an exact path.
    if (narrow.find('/') == std::string::npos)
        narrow = "./" + narrow;

    struct stat status{};
    // The file is checked before dlopen, so a missing file reports not-found and a folder or
    // device reports bad format without relying on dlopen's message.
    if (::stat(narrow.c_str(), &status) != 0)
    {
        SetLastError(kErrorModNotFound);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode))
    {
        SetLastError(kErrorBadExeFormat);
        return nullptr;
    }
    ::dlerror();
    void* handle = ::dlopen(narrow.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        SetLastError(MissingDependency(::dlerror()) ? kErrorModNotFound : kErrorBadExeFormat);
        return nullptr;
    }
    SetLastError(kErrorSuccess);
    return handle;
}

ExportAddress FindExport(LibraryHandle library, const char* name)
{
    if (library == nullptr || name == nullptr)
    {
        SetLastError(kErrorInvalidHandle);
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(library, name);
    if (address == nullptr)
    {
        SetLastError(kErrorProcNotFound);
        return nullptr;
    }
    SetLastError(kErrorSuccess);
    ExportAddress function;
    static_assert(sizeof function == sizeof address, "function and data pointers differ in size");
    // Moves the pointer's bytes into the function pointer type, because a direct cast between data
    // and function pointers isn't portable C++. The assertion guarantees the sizes match.
    std::memcpy(&function, &address, sizeof function);
    return function;
}

bool UnloadLibrary(LibraryHandle library)
{
    if (library == nullptr || ::dlclose(library) != 0)
    {
        SetLastError(kErrorInvalidHandle);
        return false;
    }
    SetLastError(kErrorSuccess);
    return true;
}
}
