#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/CrashInformation.h"
#endif

#include <string>

namespace KorvaneCrashHandler
{
// Writes one report file for a crash into the suite's data folder under "Crashes": the
// application, the process, the crashing thread, what happened and where, and a
// backtrace. Runs inside a signal handler (on Windows, the unhandled-exception filter,
// on the crashing thread): it allocates nothing and uses only calls that are safe there,
// apart from the backtrace, which is as safe as the system makes it.
#ifdef _WIN32
// What happened is read from the exception record alone: its code, its address and,
// for an access violation, the operation and the address it touched.
bool WriteCrashReport(const std::wstring& application, const EXCEPTION_POINTERS& exception);
#else
bool WriteCrashReport(const std::wstring& application, const Platform::CrashInformation& crash);
#endif
}
