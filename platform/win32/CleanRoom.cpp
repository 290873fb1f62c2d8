/*
 * Runs the program from a fresh copy of itself in a protected folder and reports how that copy
 * ended. RunInCleanRoom makes the folder under a given parent with a protective security
 * descriptor, copies the program and the named libraries into it through CopyIntoCleanRoom, starts
 * the copy with the process's own arguments and waits for it. Afterwards it removes everything
 * CopyIntoCleanRoom recorded, and then the folder. ProgramFolderOpenToOthers tells whether others
 * may write to the program's folder.
 */
#include "platform/CleanRoom.h"

#include "platform/CommandLine.h"
#include "platform/Environment.h"
#include "platform/ModulePath.h"
#include "platform/TrustedFolder.h"

#include "platform/win32/CleanRoomCopies.h"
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

// The path up to its last slash of either kind: "C:\a\b.exe" gives "C:\a", and a bare "b.exe"
// gives an empty string.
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

// Ordinal and case-insensitive, so "C:\App" and "c:\app" count as the same path.
bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}

bool ProgramFolderOpenToOthers(const std::wstring& programFolder)
{
    // Under Wine, a folder named by this environment variable is reported as open to others
    // without asking the file system.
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
    // The process id and tick count keep rooms apart: a parent of "C:\T", id 4120 and tick 98765
    // give "C:\T\4120-98765". CreateDirectoryW fails if that folder already exists.
    run.room = parent + L"\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount64());
    if (!::CreateDirectoryW(run.room.c_str(), &attributes))
        return fail();

    std::vector<std::wstring> names{NameOf(program)};
    names.insert(names.end(), libraries.begin(), libraries.end());
    Detail::CleanRoomCopies made;
    // A failed copy does not return at once: whatever was made still has to be removed below.
    const bool copied = Detail::CopyIntoCleanRoom(folder, run.room, names, made);

    if (copied)
    {
        // The first argument becomes the copy's path. If no arguments can be read, the list holds
        // only that path.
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
            // The run counts as started only once the wait and the exit code both succeed.
            if (::WaitForSingleObject(child.Get(), INFINITE) == WAIT_OBJECT_0 && ::GetExitCodeProcess(child.Get(), &code))
            {
                run.started = true;
                run.exitCode = code;
            }
        }
    }
    if (!run.started)
        run.error = ::GetLastError() != ERROR_SUCCESS ? ::GetLastError() : ERROR_GEN_FAILURE;
    // Runs after the child has ended, so its files are no longer in use.
    run.removed = Detail::RemoveCleanRoom(run.room, made);
    return run;
}
}
