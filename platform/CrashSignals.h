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
}
