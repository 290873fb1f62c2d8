/*
 * Reports the current process id, and tests whether an id belongs to a live process whose
 * executable's file stem matches a given name.
 */
#include "platform/ProcessInfo.h"

#include "platform/TextConversion.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace Platform
{
unsigned long CurrentProcessId()
{
    return static_cast<unsigned long>(::getpid());
}

bool IsProgramRunning(unsigned long processId, const std::wstring& programStem)
{
    // Zero and ids above INT_MAX are refused before the cast. Signal 0 only probes existence, and
    // a permission error still counts as alive.
    if (processId == 0 || processId > static_cast<unsigned long>(INT_MAX))
        return false;
    const auto pid = static_cast<pid_t>(processId);
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return false;

    char target[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(processId) + "/exe";
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0)
        return true; // alive, but its program cannot be seen: assume it is ours
    std::string exe(target, static_cast<size_t>(length));
    // The " (deleted)" suffix is cut, then the folder and last extension, so "/opt/app/tool.bin"
    // compares as "tool".
    const std::string deleted = " (deleted)";
    if (exe.size() > deleted.size() && exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0)
        exe.resize(exe.size() - deleted.size());
    std::string name = exe.substr(exe.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot != 0)
        name.resize(dot);
    return name == WideToUtf8(programStem);
}
}
