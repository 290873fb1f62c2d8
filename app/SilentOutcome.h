#pragma once

#include <atomic>
#include <cstdint>

namespace KorvaneUpdater
{
// What an unattended run came to, gathered from the kernel's events on whatever
// threads they arrive. A worse outcome is never replaced by a better one.
class SilentOutcome
{
public:
    void ScenarioDetected(std::int32_t scenario);
    void NotEnoughDiskSpace();
    void AnotherInstallationInProgress();
    void Interrupted();
    void Error();
    void Complete();

    // True when the run completed and only the reboot question decides the exit code.
    bool Completed() const;
    // True while a scenario that runs unattended was detected and nothing has ended it.
    bool InProgress() const;
    // True once the exit code is known (only a graver outcome can change it).
    bool Settled() const;
    int ExitCode(bool rebootRequired) const;

private:
    // In rising order of precedence. The outcomes that tell a caller what to do before
    // trying again (restart the computer, free disk space) stand above an interruption,
    // which cannot undo them, and below a failure: a run that also failed is reported as
    // failed, never as one that only needs its cause removed.
    enum State : int
    {
        NotDetected,
        Running,
        NothingToDo,
        Finished,
        Busy,
        Stopped,
        RestartFirst,
        DiskFull,
        Failed
    };

    void Raise(State state);

    std::atomic<int> state_{NotDetected};
};

// The scenarios that an unattended run goes on to install.
bool IsSilentRunScenario(std::int32_t scenario);
}
