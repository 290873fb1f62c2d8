#pragma once

#include <string>

namespace Platform
{
using WindowHandle = void*;

// Whether a person's desktop is there to open a page or a file on. On Windows: the
// process's window station is the interactive one (visible) and its session is not the
// services' session 0; a deployment run as SYSTEM in session 0 has none. Here: a display
// to open windows on (HasDisplay).
bool HasInteractiveDesktop();

// Opens a file, folder or address with the "open" verb, in a normal window, for the
// person signed in at the desktop, never with more rights than theirs.
//
// On Windows, a process that is not elevated calls ShellExecuteW itself. An elevated one
// (an administrator's, or SYSTEM's) hands the request to the desktop shell's own process:
// the shell's IShellDispatch2::ShellExecute, reached through the view of the desktop
// window, runs inside the shell, so what opens gets the shell's token, the signed-in
// user's unelevated one. When there is no desktop shell, or it does not answer, nothing
// is opened: the elevated token is never used instead. Here (Linux) "xdg-open TARGET" is
// started with an argument vector, never through a shell, and reaped in the background.
//
// Returns true when the request was handed over; false with the last error set when not.
bool OpenForDesktopUser(WindowHandle owner, const std::wstring& target);
}
