/*
 * Builds the crash report's folder, file path and body in three static ReportText buffers, then
 * writes the body and a backtrace through the System calls. The folder is found and created first.
 * The file is named after the seconds, the zero-padded microseconds, the process and the thread,
 * and it is created exclusively before anything is written. If any of these steps fails, the
 * function returns false and writes nothing.
 */
#include "simulator/crash_handler/ReportWriter.h"

#include <initializer_list>

namespace KorvaneCrashHandler
{
bool WriteReport(const std::wstring& application, unsigned long thread, const ReportText& what)
{
    // Kept off the stack, which may be all but used up (a stack overflow); the crash filter
    // lets one crash at a time through.
    static ReportText folder;
    static ReportText path;
    static ReportText report;
    folder.Clear();
    path.Clear();
    report.Clear();
    if (!System::AppendDataFolder(folder))
        return false;
    for (const char* name : {"korvane", "korvane antivirus", "Crashes"})
    {
        folder.Append(kPathSeparator);
        folder.Append(name);
    }
    if (!System::MakeFolders(folder))
        return false;

    const System::Moment now = System::Now();
    const unsigned long process = System::ProcessId();
    path.Append(folder.Get());
    path.Append(kPathSeparator);
    path.Append("crash_");
    path.AppendUnsigned(now.seconds);
    path.Append(".");
    // Six digits keep the fraction exact: 5 microseconds gives ".000005", not ".5".
    path.AppendUnsigned(now.microseconds, 10, 6);
    path.Append("_pid=");
    path.AppendUnsigned(process);
    path.Append("_thread=");
    path.AppendUnsigned(thread);
    path.Append(".txt");

    System::ReportFile file = 0;
    if (!System::CreateReportFile(path, file))
        return false;

    report.Append("application=");
    report.AppendWide(application.c_str(), application.size());
    report.Append(kLineEnd);
    report.Append("process=");
    report.AppendUnsigned(process);
    report.Append(kLineEnd);
    report.Append("thread=");
    report.AppendUnsigned(thread);
    report.Append(kLineEnd);
    // Each line of what already ends in kLineEnd, so no line end is appended after it.
    report.Append(what.Get());
    report.Append("time=");
    report.AppendUnsigned(now.seconds);
    report.Append(kLineEnd);
    report.Append("backtrace:");
    report.Append(kLineEnd);
    System::WriteReportFile(file, report.Get(), report.Length());
    System::WriteBacktrace(file);
    System::CloseReportFile(file);
    return true;
}
}
