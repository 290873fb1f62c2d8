#pragma once

// The program's hidden top-level window, which hears of the end of the session: a
// program of the Windows subsystem gets no console event for a log-off or a shut-down
// (nor does any program that loaded user32), only WM_QUERYENDSESSION and WM_ENDSESSION
// to its top-level windows. The window lives on a thread of its own, in the silent mode
// as in the windowed one, and also carries the program's shutdown block reason.
namespace Platform
{
namespace Detail
{
// The window's class name, by which tests find it among a process's windows.
constexpr const wchar_t* kSessionWindowClass = L"KorvaneUpdaterSession";

// Starts the window's thread, once. `onSessionEnd` runs there when the session ends
// (WM_ENDSESSION with its end confirmed); while it runs the system waits and shows the
// shutdown block reason, and once it returns the system may end the process. Without a
// desktop to make the window on, nothing is heard.
void StartSessionWindow(void (*onSessionEnd)());

// Has the window's thread set the reason in force as its shutdown block reason.
void PostShutdownBlockReason();
}
}
