#pragma once

#include "platform/CrashInformation.h"

namespace KorvaneUpdater
{
// The application name the crash reporter files reports under.
constexpr const wchar_t* kCrashApplicationName = L"korvane antivirus updater";

// How long the crash reporter's PostBug may take before the process ends without it.
constexpr unsigned kCrashReportTimeLimitSeconds = 30;

// Hands the first crash of the process to the crash-report library's PostBug; later
// crashes, on any thread, report nothing. A PostBug that has not returned after
// kCrashReportTimeLimitSeconds is left behind: the process ends as the crash ends it. The
// filter is installed before main, without loading anything.
long CrashFilter(Platform::CrashInformation* crash);

// Loads the crash-report library from the program's folder, once the run has decided
// that it may load from there (RunFromCleanRoomWhereNeeded), and makes ready the time
// limit of its reports; until then a crash reports nothing.
void ResolveCrashReporter();

// The crash-report library writes into the suite's Crashes folder: when that folder exists
// and cannot be made trustworthy (SuiteFolders::Secure), no crash is reported, so that
// nothing is written through it.
void SecureCrashReports();
}
