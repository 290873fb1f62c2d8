#pragma once

#include "app/ProgramArguments.h"
#include "app/SilentOutcome.h"

namespace KorvaneUpdater
{
class QtKernelWrapperSignals;

// What the program decides in a passive run, where the page shows the run and asks
// nothing. It follows the kernel's events as the page gets them (on the GUI thread):
// when a scenario that runs unattended is detected it gives the kernel the options of an
// unattended run, before the page can hear of the detection and start the run; and it
// keeps the run's outcome as a silent run does, for the same exit code.
class PassiveRun
{
public:
    // `options` name the install folder (UnattendedInstallDirectory).
    PassiveRun(QtKernelWrapperSignals& kernel, const RunOptions& options);

    // The window lost its page: nothing can show, start or end the run, which has failed.
    void PageLost();

    // Once the window has closed: a run that has not ended (the window was closed by the
    // person, the session's end or a termination request) counts as cancelled. Returns the
    // exit code.
    int Finish();

private:
    RunOptions options_;
    SilentOutcome outcome_;
};
}
