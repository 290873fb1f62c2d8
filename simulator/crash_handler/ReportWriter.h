#pragma once

#include "simulator/crash_handler/ReportText.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace KorvaneCrashHandler
{
#ifdef _WIN32
constexpr const char* kLineEnd = "\r\n";
constexpr char kPathSeparator = '\\';
#else
constexpr const char* kLineEnd = "\n";
constexpr char kPathSeparator = '/';
#endif

// Writes one report file for a crash into the suite's data folder under "Crashes", named
// after the moment, the process and the crashing thread. The report tells the
// application, the process, the thread, what happened and where (`what`: lines each
// ended by kLineEnd, as the system tells a crash), the time and a backtrace. Runs inside
// the crash handler, one crash at a time: it allocates nothing and uses only calls that
// are safe there, apart from the backtrace, which is as safe as the system makes it.
bool WriteReport(const std::wstring& application, unsigned long thread, const ReportText& what);

// What each system gives the report (posix/ and win32/ CrashReport.cpp).
namespace System
{
struct Moment
{
    unsigned long long seconds = 0; // since 1970, UTC
    unsigned long microseconds = 0;
};

Moment Now();
unsigned long ProcessId();

// Appends the suite's data root, found as the updater finds it; false without one.
bool AppendDataFolder(ReportText& folder);
// Creates every missing folder of the path (which ends in a folder).
bool MakeFolders(const ReportText& folder);

// An open report file: a file descriptor here, a handle on Windows.
using ReportFile = std::intptr_t;

// Makes the report file new; false when a file of that name exists already or none can
// be made.
bool CreateReportFile(const ReportText& path, ReportFile& file);
void WriteReportFile(ReportFile file, const char* text, std::size_t length);
// The calling thread's frames, one a line.
void WriteBacktrace(ReportFile file);
void CloseReportFile(ReportFile file);
}
}
