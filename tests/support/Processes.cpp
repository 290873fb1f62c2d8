/*
 * Starts helper child processes for tests: the system's cmd.exe on Windows, posix_spawn of
 * /bin/true or /bin/sleep elsewhere. EndedProcessId starts a short-lived process, waits for it to
 * end and returns its id. RunningProcess starts one that stays alive, suspended on Windows and
 * sleeping 60 seconds elsewhere, and its destructor kills it and waits for it. Stem gives the
 * matching program's file stem for each platform.
 */
#include "support/Processes.h"

#ifdef _WIN32
#include <windows.h>

#include <stdexcept>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

namespace Testing
{
#ifdef _WIN32
namespace
{
// The system's command interpreter, started as given; its process information.
PROCESS_INFORMATION StartCommandInterpreter(const wchar_t* arguments, DWORD flags)
{
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    // The full path under the system directory is given, so no search path decides which cmd.exe
    // starts.
    const std::wstring program = std::wstring(system) + L"\\cmd.exe";
    // The command line repeats the program name as its first word; it is a mutable wstring because
    // CreateProcessW takes a writable buffer.
    std::wstring line = L"cmd.exe " + std::wstring(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CREATE_NO_WINDOW is added to whatever flags the caller passes.
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, flags | CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &process))
        throw std::runtime_error("cannot start cmd.exe");
    return process;
}
}

unsigned long EndedProcessId()
{
    const PROCESS_INFORMATION process = StartCommandInterpreter(L"/c exit", 0);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return process.dwProcessId;
}

RunningProcess::RunningProcess()
{
    // Created suspended, so "/c exit" never runs and the process lives until the destructor
    // terminates it.
    const PROCESS_INFORMATION process = StartCommandInterpreter(L"/c exit", CREATE_SUSPENDED);
    ::CloseHandle(process.hThread);
    id_ = process.dwProcessId;
    handle_ = process.hProcess;
}

RunningProcess::~RunningProcess()
{
    ::TerminateProcess(handle_, 1);
    ::WaitForSingleObject(handle_, INFINITE);
    ::CloseHandle(handle_);
}

std::wstring RunningProcess::Stem()
{
    return L"cmd";
}
#else
unsigned long EndedProcessId()
{
    pid_t child = 0;
    char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
    ::posix_spawn(&child, "/bin/true", nullptr, nullptr, argv, nullptr);
    ::waitpid(child, nullptr, 0);
    // The child has been reaped by waitpid, so no zombie still holds this id.
    return static_cast<unsigned long>(child);
}

RunningProcess::RunningProcess()
{
    pid_t child = 0;
    // Sleeping 60 seconds keeps the child alive for up to a minute; the destructor ends it sooner
    // with SIGKILL and reaps it.
    char* argv[] = {const_cast<char*>("/bin/sleep"), const_cast<char*>("60"), nullptr};
    ::posix_spawn(&child, "/bin/sleep", nullptr, nullptr, argv, nullptr);
    id_ = static_cast<unsigned long>(child);
}

RunningProcess::~RunningProcess()
{
    ::kill(static_cast<pid_t>(id_), SIGKILL);
    ::waitpid(static_cast<pid_t>(id_), nullptr, 0);
}

std::wstring RunningProcess::Stem()
{
    return L"sleep";
}
#endif
}
