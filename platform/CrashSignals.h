#pragma once

#include "platform/CrashInformation.h"

// SetUnhandledExceptionFilter: a crash is a fatal signal (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT). The filter is called on the crashing thread, on an alternate
// signal stack where the thread has one; whatever it returns, the process then ends
// by that signal. Installing a null filter gives the signals back to the system; on
// Windows it puts back exactly the filter and the abort handler that were there before
// the first filter was installed (the C run-time's own).
namespace Platform
{
using CrashFilter = long (*)(CrashInformation* crash);

CrashFilter SetUnhandledExceptionFilter(CrashFilter filter);

// Gives the calling thread an alternate signal stack, so that a crash caused by a
// stack overflow can still be reported.
void PrepareThreadForCrashes();

// Keeps a crashed thread waiting for good while another thread ends the process;
// safe inside the crash handler.
[[noreturn]] void SuspendCrashedThread();

// Ends the process at once as the crash would have ended it: by its signal here, with its
// exception code on Windows (3 for an abort(), as the run-time ends it). Safe inside the
// crash handler, also while another crash is being handled on the same thread.
[[noreturn]] void EndProcessAsCrashed(const CrashInformation& crash);

// A crash reporter that never returns (a lock the crash left taken, a report that cannot
// be sent) must not keep the process, and whoever waits for it, waiting for good.
// PrepareCrashReportLimit makes ready, before any crash, what LimitCrashReport needs (on
// Windows a thread that waits to be told); LimitCrashReport, safe inside the crash
// handler, has the process ended as EndProcessAsCrashed(crash) ends it once `seconds` have
// passed, whatever the crashed thread is doing by then. Called once per process.
void PrepareCrashReportLimit();
void LimitCrashReport(const CrashInformation& crash, unsigned seconds);
}
