#include "platform/Shell.h"

#include "platform/CrashSignals.h"
#include "platform/LastError.h"
#include "platform/RunConditions.h"
#include "platform/TextConversion.h"

#include "platform/posix/ChildProcess.h"

#include <thread>

namespace Platform
{
bool HasInteractiveDesktop()
{
    return HasDisplay();
}

bool OpenForDesktopUser(WindowHandle, const std::wstring& target)
{
    pid_t child = 0;
    if (!Detail::SpawnProgram({"xdg-open", WideToUtf8(target)}, child))
    {
        SetLastError(kErrorFileNotFound);
        return false;
    }
    // The opener may live as long as what it opened; never make the caller wait for it.
    std::thread([child] {
        PrepareThreadForCrashes();
        Detail::WaitForChild(child);
    }).detach();
    SetLastError(kErrorSuccess);
    return true;
}
}
