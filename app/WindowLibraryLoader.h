#pragma once

#include "app/ProgramArguments.h"

namespace KorvaneUpdater
{
// Loads the window library from the program's own folder and runs the windowed wizard
// (or the passive run) until its window closes; returns the exit code. The library
// stays loaded until the program ends.
int RunWindowLibrary(int& argc, char** argv, const RunOptions& options);
}
