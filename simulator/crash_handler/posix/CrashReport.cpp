/*
 * Supplies the POSIX side of the report writer's System calls and turns a caught signal's details
 * into the report's lines about what happened. WriteCrashReport fills a static buffer with the
 * signal number and name, the code and the faulting address, then hands it to WriteReport.
 * WriteReport then calls Now, ProcessId, AppendDataFolder, MakeFolders and the file calls in turn.
 * The functions use static buffers and raw file descriptors instead of heap memory. A constructor
 * loads the unwinder ahead of time.
 */
#include "simulator/crash_handler/CrashReport.h"

#include "simulator/crash_handler/ReportWriter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace KorvaneCrashHandler
{
namespace
{
// The first backtrace loads the unwinder; do that when the library is loaded, not in
// the middle of a crash report.
[[gnu::constructor]] void LoadUnwinder()
{
    // One frame is enough to force the load; the result is thrown away.
    void* frame[1];
    ::backtrace(frame, 1);
}

const char* SignalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}
}

namespace System
{
Moment Now()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Nanoseconds become microseconds: 1234567 ns gives 1234.
    return {static_cast<unsigned long long>(now.tv_sec), static_cast<unsigned long>(now.tv_nsec / 1000)};
}

unsigned long ProcessId()
{
    return static_cast<unsigned long>(::getpid());
}

bool AppendDataFolder(ReportText& folder)
{
    // Only absolute values are used. A relative or unset XDG_DATA_HOME falls back to HOME followed
    // by /.local/share.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/')
    {
        folder.Append(data);
        return true;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return false;
    folder.Append(home);
    folder.Append("/.local/share");
    return true;
}

bool MakeFolders(const ReportText& folder)
{
    // The caller's text is const, so it is copied into static storage in order to cut it at each
    // slash in place.
    static char path[ReportText::kCapacity];
    std::memcpy(path, folder.Get(), folder.Length() + 1);
    // Starts past the first character, so the leading '/' does not become an empty name. For
    // example, /a/b/c creates /a and /a/b here and /a/b/c after the loop.
    for (char* p = path + 1; *p != '\0'; ++p)
    {
        if (*p != '/')
            continue;
        *p = '\0';
        const int result = ::mkdir(path, 0755);
        *p = '/';
        // A folder that already exists counts as made.
        if (result != 0 && errno != EEXIST)
            return false;
    }
    return ::mkdir(path, 0755) == 0 || errno == EEXIST;
}

bool CreateReportFile(const ReportText& path, ReportFile& file)
{
    // O_EXCL makes an existing file of the same name fail instead of being overwritten.
    const int fd = ::open(path.Get(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    file = fd;
    return fd >= 0;
}

void WriteReportFile(ReportFile file, const char* text, std::size_t length)
{
    while (length > 0)
    {
        const ssize_t written = ::write(static_cast<int>(file), text, length);
        // A write interrupted by a signal is retried. Any other error, or zero bytes written,
        // stops the loop and leaves the report short.
        if (written <= 0)
        {
            if (written < 0 && errno == EINTR)
                continue;
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void WriteBacktrace(ReportFile file)
{
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, static_cast<int>(file));
}

void CloseReportFile(ReportFile file)
{
    ::close(static_cast<int>(file));
}
}

bool WriteCrashReport(const std::wstring& application, const Platform::CrashInformation& crash)
{
    static ReportText what;
    what.Clear();
    what.Append("signal=");
    what.AppendUnsigned(static_cast<unsigned long long>(crash.signal));
    what.Append(" (");
    what.Append(SignalName(crash.signal));
    what.Append(")");
    what.Append(kLineEnd);
    what.Append("code=");
    // Going through unsigned first means a negative code prints at its own width instead of being
    // sign-extended to 64 bits.
    what.AppendUnsigned(static_cast<unsigned long long>(static_cast<unsigned>(crash.code)));
    what.Append(kLineEnd);
    what.Append("address=0x");
    // Sixteen zero-padded hex digits: address 0x1000 prints as 0x0000000000001000.
    what.AppendUnsigned(reinterpret_cast<unsigned long long>(crash.address), 16, 16);
    what.Append(kLineEnd);
    return WriteReport(application, crash.thread, what);
}
}
