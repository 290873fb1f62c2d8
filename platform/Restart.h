#pragma once

// Restarting the computer.
namespace Platform
{
// The steps that give the process the right to restart the computer
// (SeShutdownPrivilege): OpenProcessToken, LookupPrivilegeValueW, AdjustTokenPrivileges.
enum class ShutdownPrivilegeStep
{
    OpenToken,
    LookupPrivilege,
    AdjustPrivileges
};
// Enables the privilege in the process's token. Returns false, with the failing step
// named and the last error of its call set, when a step fails. Where restarting needs
// no privilege of the process's own, every step succeeds.
bool EnableShutdownPrivilege(ShutdownPrivilegeStep& failedStep);

// Asks the system to restart, without forcing programs to close, for the given reason
// code (ExitWindowsEx with EWX_REBOOT on Windows; "systemctl reboot" here). Returns
// false, with the last error set, when the request could not be made or was refused.
bool RequestRestart(unsigned long reason);
}
