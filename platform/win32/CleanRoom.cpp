#include "platform/CleanRoom.h"

#include "platform/CommandLine.h"
#include "platform/Environment.h"
#include "platform/ModulePath.h"
#include "platform/TrustedFolder.h"

#include "platform/win32/FolderSecurity.h"
#include "platform/win32/Handle.h"
#include "platform/win32/WindowsApi.h"

#include <memory>

namespace Platform
{
namespace
{
using Detail::Handle;

struct LocalMemory
{
    void operator()(void* memory) const { ::LocalFree(memory); }
};

std::wstring FolderOf(const std::wstring& path)
{
    const std::wstring::size_type slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring NameOf(const std::wstring& path)
{
    const std::wstring::size_type slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The whole file; false with the last error set (ERROR_FILE_NOT_FOUND for a missing one).
bool ReadWhole(const std::wstring& path, std::string& bytes)
{
    Handle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file.Valid() || !::GetFileSizeEx(file.Get(), &size))
        return false;
    if (size.QuadPart > 0x40000000)
    {
        ::SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }
    bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!::ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
    {
        if (::GetLastError() == ERROR_SUCCESS)
            ::SetLastError(ERROR_HANDLE_EOF);
        return false;
    }
    return true;
}

// Writes a new file (never one that is there) and reads it back: the copy must be what
// was read from the original, byte for byte.
bool WriteChecked(const std::wstring& path, const std::string& bytes)
{
    {
        Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file.Valid() ||
            (!bytes.empty() && (!::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                             nullptr) ||
                                written != bytes.size())) ||
            !::FlushFileBuffers(file.Get()))
            return false;
    }
    std::string back;
    if (!ReadWhole(path, back))
        return false;
    if (back != bytes)
    {
        ::SetLastError(ERROR_FILE_CORRUPT);
        return false;
    }
    return true;
}

// Deletes what was copied and the room; a virus scanner may hold a new file for a moment.
bool Remove(const std::wstring& room, const std::vector<std::wstring>& copies)
{
    bool removed = true;
    for (const std::wstring& copy : copies)
    {
        bool deleted = false;
        for (int attempt = 0; attempt < 40 && !deleted; ++attempt)
        {
            deleted = ::DeleteFileW(copy.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
            if (!deleted)
                ::Sleep(50);
        }
        removed = removed && deleted;
    }
    return ::RemoveDirectoryW(room.c_str()) && removed;
}
}

bool ProgramFolderOpenToOthers(const std::wstring& programFolder)
{
    if (Detail::RunsUnderWine())
    {
        std::wstring standIn;
        if (ReadEnvironmentVariable(L"KORVANE_TEST_OPEN_PROGRAM_FOLDER", standIn) != 0 &&
            SamePath(standIn, programFolder))
            return true;
    }
    return OthersCanWriteFolder(programFolder);
}

CleanRoomRun RunInCleanRoom(const std::wstring& parent, const std::vector<std::wstring>& libraries)
{
    CleanRoomRun run;
    // Before the room is made: nothing to remove.
    const auto fail = [&run] {
        run.error = ::GetLastError() != ERROR_SUCCESS ? ::GetLastError() : ERROR_GEN_FAILURE;
        run.removed = true;
        return run;
    };
    std::wstring program;
    if (GetModulePath(nullptr, program) == 0)
        return fail();
    const std::wstring folder = FolderOf(program);

    std::unique_ptr<void, LocalMemory> descriptor(Detail::NewProtectedFolderDescriptor());
    if (!descriptor)
        return fail();
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
    run.room = parent + L"\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount64());
    if (!::CreateDirectoryW(run.room.c_str(), &attributes))
        return fail();

    std::vector<std::wstring> copies;
    std::vector<std::wstring> names{NameOf(program)};
    names.insert(names.end(), libraries.begin(), libraries.end());
    bool copied = true;
    for (const std::wstring& name : names)
    {
        std::string bytes;
        if (!ReadWhole(folder + L"\\" + name, bytes))
        {
            if (::GetLastError() == ERROR_FILE_NOT_FOUND && &name != &names.front())
                continue; // a library this installation does not have
            copied = false;
            break;
        }
        const std::wstring copy = run.room + L"\\" + name;
        const bool written = WriteChecked(copy, bytes);
        const DWORD error = ::GetLastError();
        copies.push_back(copy);
        if (!written)
        {
            ::SetLastError(error);
            copied = false;
            break;
        }
    }

    if (copied)
    {
        std::vector<std::wstring> arguments = GetArguments(0, nullptr);
        const std::wstring copyPath = run.room + L"\\" + names.front();
        if (arguments.empty())
            arguments.push_back(copyPath);
        else
            arguments.front() = copyPath;
        std::wstring commandLine = JoinCommandLine(arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (::CreateProcessW(copyPath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process))
        {
            ::CloseHandle(process.hThread);
            Handle child(process.hProcess);
            DWORD code = 0;
            if (::WaitForSingleObject(child.Get(), INFINITE) == WAIT_OBJECT_0 && ::GetExitCodeProcess(child.Get(), &code))
            {
                run.started = true;
                run.exitCode = code;
            }
        }
    }
    if (!run.started)
        run.error = ::GetLastError() != ERROR_SUCCESS ? ::GetLastError() : ERROR_GEN_FAILURE;
    run.removed = Remove(run.room, copies);
    return run;
}
}
