/*
 * Restarts the machine by running systemctl reboot and waiting for it to finish. No privilege step
 * is needed beforehand.
 */
#include "platform/Restart.h"

#include "platform/LastError.h"

#include "platform/posix/ChildProcess.h"

namespace Platform
{
// Restarting needs no privilege of the process's own here: the system decides.
bool EnableShutdownPrivilege(ShutdownPrivilegeStep&)
{
    SetLastError(kErrorSuccess);
    return true;
}

bool RequestRestart(unsigned long)
{
    pid_t child = 0;
    if (!Detail::SpawnProgram({"systemctl", "reboot"}, child))
    {
        SetLastError(kErrorFileNotFound);
        return false;
    }
    const int status = Detail::WaitForChild(child);
    // An abnormal or nonzero exit is reported as access denied, whatever the real cause was.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        SetLastError(kErrorAccessDenied);
        return false;
    }
    SetLastError(kErrorSuccess);
    return true;
}
}
