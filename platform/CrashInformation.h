#pragma once

// What a crash filter is given about a crash. On Windows it wraps the system's
// EXCEPTION_POINTERS, with the exception code also told as the nearest signal.
#ifdef _WIN32
struct _EXCEPTION_POINTERS;
#endif

namespace Platform
{
struct CrashInformation
{
    int signal;            // SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT
    int code;              // si_code of the signal; on Windows the exception code
    const void* address;   // faulting address (si_addr); on Windows the exception address
    unsigned long thread;  // the crashing thread's system id
    void* context;         // ucontext_t* of the crash; on Windows EXCEPTION_POINTERS*
};

// What the crash-report library's PostBug is given: on Windows the EXCEPTION_POINTERS
// exactly as the system handed them to the process's filter (the library reads them as
// the system's own); here, where no such contract exists, the crash information itself.
#ifdef _WIN32
using CrashReportArgument = _EXCEPTION_POINTERS*;
#else
using CrashReportArgument = CrashInformation*;
#endif

inline CrashReportArgument ReportArgumentOf(CrashInformation* crash)
{
#ifdef _WIN32
    return static_cast<_EXCEPTION_POINTERS*>(crash->context);
#else
    return crash;
#endif
}

// Results of a crash filter, as Windows defines them.
constexpr long kExceptionContinueSearch = 0;
constexpr long kExceptionExecuteHandler = 1;
}
