#pragma once

#include "app/ProgramArguments.h"

namespace KorvaneUpdater
{
// Runs the detected scenario unattended with the options of an unattended run (those
// the switches ask for, or the defaults); every kernel event is only logged. Returns
// the process exit code.
int RunSilentMode(const RunOptions& options);
}
