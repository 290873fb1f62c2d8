#pragma once

// The end of the session: a request from outside to end the program. Here that is
// SIGINT (Ctrl+C), SIGHUP (the terminal closed) or SIGTERM (log-off, shut-down, a service
// manager or kill); on Windows only WM_ENDSESSION to the program's hidden window for a
// log-off, restart or shut-down (a program of the Windows subsystem takes no console, so no
// console's Ctrl+C or close reaches it). The first request goes to the handler, on a
// thread of its own, never inside a signal handler; a second request ends the process at
// once, as if nothing were handled.
namespace Platform
{
enum class TerminationRequest
{
    Interrupt, // Ctrl+C (not on Windows)
    Close,     // the terminal went away (not on Windows)
    Terminate  // log-off, shut-down or kill: WM_ENDSESSION
};

using TerminationHandler = void (*)(TerminationRequest request);

// Starts taking the requests; call once, early, before other threads start. Until a
// handler is set, a request is kept and handed to the first handler set.
void WatchTerminationRequests();

// Sets the handler (null: none; requests are kept again). Returns the previous one.
TerminationHandler SetTerminationHandler(TerminationHandler handler);

// The request's name for the log: "SIGTERM" and the like.
const char* TerminationRequestName(TerminationRequest request);

// Ends the process at once with the exit code; nothing else runs (no exit handlers).
[[noreturn]] void ExitProcessNow(int exitCode);
}
