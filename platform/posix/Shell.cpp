#include "platform/Shell.h"

#include "platform/CrashSignals.h"
#include "platform/LastError.h"
#include "platform/TextConversion.h"

#include "platform/posix/ChildProcess.h"

#include <thread>

namespace Platform
{
namespace
{
constexpr long kShellFileNotFound = 2;
constexpr long kShellStarted = 42;
}

long OpenWithShell(WindowHandle, const std::wstring&, const std::wstring& file, const std::wstring&,
                   const std::wstring&, int)
{
    pid_t child = 0;
    if (!Detail::SpawnProgram({"xdg-open", WideToUtf8(file)}, child))
    {
        SetLastError(kErrorFileNotFound);
        return kShellFileNotFound;
    }
    // The opener may live as long as what it opened; never make the caller wait for it.
    std::thread([child] {
        PrepareThreadForCrashes();
        Detail::WaitForChild(child);
    }).detach();
    SetLastError(kErrorSuccess);
    return kShellStarted;
}
}
