#pragma once

#include "app/ProgramArguments.h"

namespace KorvaneUpdater
{
// What the switches change before the run mode starts, in this order: whether links may
// be opened (never in an unattended run), the run's own log
// file (a file that cannot be opened is an error record), an error record for each
// switch given wrongly, and the chosen language, saved as the window's selector saves it
// (so that no language is detected at start).
void ApplyStartSwitches(const RunOptions& options, bool silent);
}
