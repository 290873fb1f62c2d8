/*
 * Turns the kernel's events during an unattended run into one exit code. Each event handler maps
 * to a State, and Raise keeps only the highest State seen, so neither the order the events come in
 * nor their thread changes the result. The queries and ExitCode read that one atomic value. For
 * example, Interrupted after NotEnoughDiskSpace leaves DiskFull, and Complete after Error stays
 * Failed.
 */
#include "app/SilentOutcome.h"

#include "app/ExitCode.h"
#include "kernel_bridge/Kernel/Scenario.h"

#include <algorithm>
#include <iterator>

namespace KorvaneUpdater
{
bool IsSilentRunScenario(std::int32_t scenario)
{
    using namespace KorvaneUpdaterKernel::Scenario;
    // Every scenario listed counts as Running. LatestVersion, AlreadyStarted and RebootRequired
    // get their own outcomes in ScenarioDetected, and any other scenario fails the run.
    static constexpr std::int32_t kSilentRun[] = {UninstallKV9, UninstallKV10, UninstallKV11, Install,
                                                  Update, InstallRealTimeProtection, InstallNetworkProtection,
                                                  Uninstall, InstallActiveVirusControl, Repair, Corrupted};
    return std::find(std::begin(kSilentRun), std::end(kSilentRun), scenario) != std::end(kSilentRun);
}

void SilentOutcome::Raise(State state)
{
    int current = state_.load();
    // On failure compare_exchange_weak reloads current, so the loop ends once the stored state is
    // at least the new one; a spurious failure only repeats it. For example, with Stopped stored,
    // Raise(DiskFull) replaces it and Raise(Running) changes nothing.
    while (current < state && !state_.compare_exchange_weak(current, state))
    {
    }
}

void SilentOutcome::ScenarioDetected(std::int32_t scenario)
{
    using namespace KorvaneUpdaterKernel::Scenario;
    if (IsSilentRunScenario(scenario))
        Raise(Running);
    else if (scenario == LatestVersion)
        Raise(NothingToDo);
    else if (scenario == AlreadyStarted)
        Raise(Busy);
    else if (scenario == RebootRequired)
        Raise(RestartFirst);
    else
        Raise(Failed);
}

void SilentOutcome::NotEnoughDiskSpace()
{
    Raise(DiskFull);
}

void SilentOutcome::AnotherInstallationInProgress()
{
    Raise(Busy);
}

void SilentOutcome::Interrupted()
{
    Raise(Stopped);
}

void SilentOutcome::Error()
{
    Raise(Failed);
}

void SilentOutcome::Complete()
{
    Raise(Finished);
}

bool SilentOutcome::Completed() const
{
    return state_.load() == Finished;
}

bool SilentOutcome::InProgress() const
{
    return state_.load() == Running;
}

bool SilentOutcome::Settled() const
{
    // NotDetected and Running are the only unsettled states.
    return state_.load() >= NothingToDo;
}

int SilentOutcome::ExitCode(bool rebootRequired) const
{
    switch (state_.load())
    {
    case NothingToDo:
        return ExitCode::Success;
    case Finished:
        // Only a finished run reports the reboot; NothingToDo ignores rebootRequired.
        return rebootRequired ? ExitCode::SuccessRebootRequired : ExitCode::Success;
    case Busy:
        return ExitCode::AnotherInstallRunning;
    case Stopped:
        return ExitCode::UserExit;
    case RestartFirst:
        return ExitCode::RestartFirst;
    case DiskFull:
        return ExitCode::DiskFull;
    default: // failed, or the kernel never got to the end of a run
        return ExitCode::InstallFailure;
    }
}
}
