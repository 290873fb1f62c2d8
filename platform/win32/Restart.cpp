/*
 * Turns on the shutdown privilege in the process's own token, reporting which step failed, and
 * asks the system to restart; ExitWindowsEx needs that privilege enabled to reboot, so
 * EnableShutdownPrivilege goes first.
 */
#include "platform/Restart.h"

#include "platform/win32/WindowsApi.h"

namespace Platform
{
bool EnableShutdownPrivilege(ShutdownPrivilegeStep& failedStep)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
    {
        failedStep = ShutdownPrivilegeStep::OpenToken;
        return false;
    }
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool enabled = false;
    // failedStep is written only on failure; on success it keeps whatever the caller put there,
    // and the last error is carried past CloseHandle.
    if (!::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid))
        failedStep = ShutdownPrivilegeStep::LookupPrivilege;
    else if (!::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr))
        failedStep = ShutdownPrivilegeStep::AdjustPrivileges;
    else
        enabled = true;
    // A privilege that was not granted (ERROR_NOT_ALL_ASSIGNED) shows when the restart
    // is asked for.
    const DWORD error = ::GetLastError();
    ::CloseHandle(token);
    ::SetLastError(error);
    return enabled;
}

bool RequestRestart(unsigned long reason)
{
    return ::ExitWindowsEx(EWX_REBOOT, reason) != 0;
}
}
