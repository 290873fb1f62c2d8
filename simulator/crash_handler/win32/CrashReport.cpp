/*
 * Builds the text of a crash report for a structured exception and supplies the System calls that
 * the report writer uses: the current time, the process id, the common application-data folder,
 * creating folders and the report file, writing and closing that file, and a backtrace.
 * WriteCrashReport formats the exception code, its name, the faulting address and, for access
 * violations and in-page errors, the kind and target of the access. It then passes that text and
 * the crashing thread's id to WriteReport. The report text and the backtrace are built in
 * function-level static buffers. WidePath reuses one static buffer on every call.
 */
#include "simulator/crash_handler/CrashReport.h"

#include "simulator/crash_handler/ReportWriter.h"

#include <shlobj.h>

#include <cwchar>

namespace KorvaneCrashHandler
{
namespace
{
// 100-nanosecond intervals between 1601 and 1970.
constexpr unsigned long long kUnixEpochAsFileTime = 116444736000000000ull;

// Names only the codes listed here. Any other code gets the generic word, and the report line
// still shows the hex code beside it.
const char* ExceptionName(DWORD code)
{
    switch (code)
    {
    case EXCEPTION_ACCESS_VIOLATION: return "EXCEPTION_ACCESS_VIOLATION";
    case EXCEPTION_STACK_OVERFLOW: return "EXCEPTION_STACK_OVERFLOW";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "EXCEPTION_ILLEGAL_INSTRUCTION";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
    case EXCEPTION_IN_PAGE_ERROR: return "EXCEPTION_IN_PAGE_ERROR";
    case 0x40000015: return "STATUS_FATAL_APP_EXIT";
    default: return "exception";
    }
}

// A report's UTF-8 path as the system's file calls take it, in a buffer of its own that
// the caller may change.
wchar_t* WidePath(const ReportText& path)
{
    // One static buffer serves every call, so each call overwrites the path returned by the
    // previous one. MakeFolders edits this buffer in place.
    static wchar_t wide[ReportText::kCapacity];
    // Converts at most kCapacity - 1 wide characters, which leaves room for the terminator. A
    // failed or empty conversion returns 0, and the result is an empty string.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, path.Get(), static_cast<int>(path.Length()), wide,
                                             static_cast<int>(ReportText::kCapacity - 1));
    wide[length > 0 ? length : 0] = L'\0';
    return wide;
}
}

namespace System
{
Moment Now()
{
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    // A FILETIME counts 100-ns ticks since 1601. Subtracting the epoch offset gives ticks since
    // 1970. Seconds are ticks / 10^7, and the remainder / 10 gives microseconds. For example,
    // 17,000,000,123 ticks gives 1700 s and 12 µs.
    const unsigned long long ticks =
        ((static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime) - kUnixEpochAsFileTime;
    return {ticks / 10000000ull, static_cast<unsigned long>(ticks % 10000000ull / 10)};
}

unsigned long ProcessId()
{
    return ::GetCurrentProcessId();
}

bool AppendDataFolder(ReportText& folder)
{
    wchar_t data[MAX_PATH] = {};
    // On failure the folder text is left unchanged and false goes back to the caller.
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, data)))
        return false;
    folder.AppendWide(data, ::wcslen(data));
    return true;
}

bool MakeFolders(const ReportText& folder)
{
    wchar_t* path = WidePath(folder);
    if (path[0] == L'\0')
        return false;
    // Starts past a drive prefix such as "C:\", so the root is never created. Each backslash is
    // cut to a terminator in turn so that every parent folder is created, and then it is restored.
    // For "C:\a\b" the loop creates "C:\a", and the final call creates "C:\a\b".
    for (wchar_t* p = path + 3; *p != L'\0'; ++p)
    {
        if (*p != L'\\')
            continue;
        *p = L'\0';
        const BOOL made = ::CreateDirectoryW(path, nullptr);
        *p = L'\\';
        // A folder that already exists is fine. Any other failure stops the walk.
        if (!made && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return ::CreateDirectoryW(path, nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

bool CreateReportFile(const ReportText& path, ReportFile& file)
{
    // CREATE_NEW fails when the file already exists, so an existing report is never overwritten.
    // FILE_SHARE_READ lets readers open the file while it is being written.
    const HANDLE handle = ::CreateFileW(WidePath(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    // The handle is stored even on failure, so file then holds INVALID_HANDLE_VALUE.
    file = reinterpret_cast<ReportFile>(handle);
    return handle != INVALID_HANDLE_VALUE;
}

void WriteReportFile(ReportFile file, const char* text, std::size_t length)
{
    while (length > 0)
    {
        DWORD written = 0;
        // WriteFile takes a DWORD count, so writes go in chunks of at most 2^30 bytes. A failed
        // call, or one that writes nothing, ends the loop and drops the rest.
        const DWORD chunk = length > 0x40000000u ? 0x40000000u : static_cast<DWORD>(length);
        if (!::WriteFile(reinterpret_cast<HANDLE>(file), text, chunk, &written, nullptr) || written == 0)
            return;
        text += written;
        length -= written;
    }
}

// The frames of the crashing thread, with the module each address lies in.
void WriteBacktrace(ReportFile file)
{
    static ReportText frames;
    frames.Clear();
    void* addresses[64];
    // Captures up to 64 return addresses, starting with this function's own frame.
    const USHORT count = ::RtlCaptureStackBackTrace(0, 64, addresses, nullptr);
    for (USHORT i = 0; i < count; ++i)
    {
        frames.Append("0x");
        frames.AppendUnsigned(reinterpret_cast<unsigned long long>(addresses[i]), 16, 16);
        HMODULE module = nullptr;
        wchar_t name[MAX_PATH] = {};
        // FROM_ADDRESS finds the module that contains the address. UNCHANGED_REFCOUNT takes no
        // reference that would later need freeing. An address in no module leaves only the raw
        // address on its line.
        if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                     GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 static_cast<LPCWSTR>(addresses[i]), &module))
        {
            const DWORD length = ::GetModuleFileNameW(module, name, MAX_PATH);
            if (length != 0)
            {
                frames.Append(" ");
                frames.AppendWide(name, length);
                frames.Append("+0x");
                // An HMODULE is the module's load address, so this gives the offset inside it. For
                // example, 0x7ff612341234 in a module at 0x7ff612340000 prints +0x1234.
                frames.AppendUnsigned(reinterpret_cast<unsigned long long>(addresses[i]) -
                                          reinterpret_cast<unsigned long long>(module),
                                      16);
            }
        }
        frames.Append(kLineEnd);
    }
    WriteReportFile(file, frames.Get(), frames.Length());
}

void CloseReportFile(ReportFile file)
{
    ::CloseHandle(reinterpret_cast<HANDLE>(file));
}
}

bool WriteCrashReport(const std::wstring& application, const EXCEPTION_POINTERS& exception)
{
    // Only the first exception record is read. Nested records are not followed.
    const EXCEPTION_RECORD& record = *exception.ExceptionRecord;
    static ReportText what;
    what.Clear();
    what.Append("code=0x");
    what.AppendUnsigned(record.ExceptionCode, 16, 8);
    what.Append(" (");
    what.Append(ExceptionName(record.ExceptionCode));
    what.Append(")");
    what.Append(kLineEnd);
    what.Append("address=0x");
    what.AppendUnsigned(reinterpret_cast<unsigned long long>(record.ExceptionAddress), 16, 16);
    what.Append(kLineEnd);
    // For these two codes, the first parameter is the access kind and the second is the address
    // accessed. The count check keeps records that carry fewer parameters from being read. A kind
    // other than 0 or 1 is written as execute.
    if ((record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION || record.ExceptionCode == EXCEPTION_IN_PAGE_ERROR) &&
        record.NumberParameters >= 2)
    {
        const ULONG_PTR operation = record.ExceptionInformation[0];
        what.Append("access=");
        what.Append(operation == 0 ? "read" : operation == 1 ? "write" : "execute");
        what.Append(" at 0x");
        what.AppendUnsigned(record.ExceptionInformation[1], 16, 16);
        what.Append(kLineEnd);
    }
    // The crashing thread: the filter runs on it.
    return WriteReport(application, ::GetCurrentThreadId(), what);
}
}
