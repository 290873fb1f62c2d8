#pragma once

#include "app/ProgramArguments.h"

namespace KorvaneUpdater
{
// Runs the windowed wizard until its window closes; returns the event loop's result. With
// --passive the window shows an unattended run, and the result is the run's exit code.
int RunNormalMode(int& argc, char** argv, const RunOptions& options);
}
