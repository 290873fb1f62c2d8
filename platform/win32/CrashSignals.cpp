#include "platform/CrashSignals.h"

#include "platform/win32/WindowsApi.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>

namespace Platform
{
namespace
{
// STATUS_FATAL_APP_EXIT, the code of an abort().
constexpr DWORD kFatalAppExit = 0x40000015;

std::atomic<CrashFilter> currentFilter{nullptr};

// What was there before the first filter: put back when the filter is taken away.
std::mutex installMutex;
bool installed = false;
LPTOP_LEVEL_EXCEPTION_FILTER systemFilter = nullptr;
void (*systemAbortHandler)(int) = SIG_DFL;

// The crash whose report has a time limit, and the thread that keeps it: made before any
// crash, since a thread started inside the crash handler may wait for good behind the
// loader's lock that the crash left taken.
CrashInformation limitedCrash{};
std::atomic<DWORD> limitMilliseconds{0};
HANDLE limitStarted = nullptr;

DWORD WINAPI KeepReportLimit(LPVOID)
{
    ::WaitForSingleObject(limitStarted, INFINITE);
    ::Sleep(limitMilliseconds.load());
    EndProcessAsCrashed(limitedCrash);
}

int SignalOf(DWORD code)
{
    switch (code)
    {
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
        return SIGILL;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_STACK_CHECK:
        return SIGFPE;
    default:
        return SIGSEGV; // access violations, stack overflow and every other fault
    }
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception)
{
    const CrashFilter filter = currentFilter.load();
    if (filter == nullptr)
        return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    CrashInformation crash{SignalOf(record->ExceptionCode), static_cast<int>(record->ExceptionCode),
                           record->ExceptionAddress, ::GetCurrentThreadId(), exception};
    return filter(&crash);
}

// abort() raises SIGABRT and ends the process without an exception. The filter hears of
// it all the same, with exception pointers as the system would give for the run-time's
// own report of an abort (STATUS_FATAL_APP_EXIT, the context of this call); then the
// process ends as abort() ends it. Each abort has records of its own: two threads may
// abort at once.
void OnAbort(int)
{
    // The run-time takes the handler away before it calls it: an abort on another thread
    // meanwhile, or in the crash reporter, must reach the filter too.
    std::signal(SIGABRT, OnAbort);
    const CrashFilter filter = currentFilter.load();
    CONTEXT context{};
    EXCEPTION_RECORD record{};
    EXCEPTION_POINTERS pointers{};
    ::RtlCaptureContext(&context);
    record.ExceptionCode = kFatalAppExit;
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = reinterpret_cast<PVOID>(context.Rip); // the 64-bit build's
    pointers.ExceptionRecord = &record;
    pointers.ContextRecord = &context;
    CrashInformation crash{SIGABRT, static_cast<int>(kFatalAppExit), record.ExceptionAddress,
                           ::GetCurrentThreadId(), &pointers};
    if (filter != nullptr)
        filter(&crash);
    EndProcessAsCrashed(crash);
}
}

CrashFilter SetUnhandledExceptionFilter(CrashFilter filter)
{
    std::lock_guard<std::mutex> lock(installMutex);
    const CrashFilter previous = currentFilter.exchange(filter);
    if (filter != nullptr && !installed)
    {
        installed = true;
        systemFilter = ::SetUnhandledExceptionFilter(OnUnhandledException);
        // The abort handler ends the process itself, before the run-time's own message.
        systemAbortHandler = std::signal(SIGABRT, OnAbort);
    }
    else if (filter == nullptr && installed)
    {
        installed = false;
        ::SetUnhandledExceptionFilter(systemFilter);
        std::signal(SIGABRT, systemAbortHandler == SIG_ERR ? SIG_DFL : systemAbortHandler);
    }
    return previous;
}

void PrepareCrashReportLimit()
{
    if (limitStarted != nullptr)
        return;
    limitStarted = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (limitStarted == nullptr)
        return;
    HANDLE thread = ::CreateThread(nullptr, 64 * 1024, KeepReportLimit, nullptr, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr)
    {
        ::CloseHandle(limitStarted);
        limitStarted = nullptr;
        return;
    }
    ::CloseHandle(thread);
}

void LimitCrashReport(const CrashInformation& crash, unsigned seconds)
{
    if (limitStarted == nullptr)
        return;
    limitedCrash = crash;
    limitMilliseconds.store(seconds * 1000u);
    ::SetEvent(limitStarted);
}

void PrepareThreadForCrashes()
{
    // Stack kept back for the handler of a stack overflow on this thread.
    ULONG reserve = 64 * 1024;
    ::SetThreadStackGuarantee(&reserve);
}

void SuspendCrashedThread()
{
    for (;;)
        ::Sleep(INFINITE);
}

void EndProcessAsCrashed(const CrashInformation& crash)
{
    // An abort() ends with 3, as the run-time ends it; a fault with its exception code, as
    // the system ends a process whose filter let the exception through.
    const UINT code = static_cast<DWORD>(crash.code) == kFatalAppExit ? 3u : static_cast<UINT>(crash.code);
    ::TerminateProcess(::GetCurrentProcess(), code);
    ::ExitProcess(code);
}
}
