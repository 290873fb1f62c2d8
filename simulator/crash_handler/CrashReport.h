#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/CrashInformation.h"
#endif

#include <string>

namespace KorvaneCrashHandler
{
// Writes the report of a crash (WriteReport) from what the crash filter handed over.
#ifdef _WIN32
// What happened is read from the exception record alone: its code, its address and,
// for an access violation, the operation and the address it touched.
bool WriteCrashReport(const std::wstring& application, const EXCEPTION_POINTERS& exception);
#else
bool WriteCrashReport(const std::wstring& application, const Platform::CrashInformation& crash);
#endif
}
