#pragma once

#include "app/ProgramArguments.h"

// The window library's one entry: runs the windowed wizard until its window closes and
// returns the exit code: the event loop's result, or in the passive mode the run's
// outcome. Failures are thrown to the caller as ExceptionHelper exceptions, like
// everything else the program calls.
#ifdef _WIN32
#define KORVANE_WINDOW_LIBRARY_EXPORT __declspec(dllexport)
#else
#define KORVANE_WINDOW_LIBRARY_EXPORT __attribute__((visibility("default")))
#endif

namespace KorvaneUpdater
{
using RunWindowFunction = int(int* argc, char** argv, const RunOptions* options);
constexpr const char* kRunWindowExport = "KorvaneRunWindow";
}
