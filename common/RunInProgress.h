#pragma once

#include <chrono>
#include <functional>

// The program's run of the kernel, from the moment Start is called to the run's first
// end event, and how it meets the window and the end of the session (the rules are
// RunEnd's). While the run goes the system is told why the session should wait for the
// program: Windows shows the text to whoever logs off, restarts or shuts down meanwhile,
// while the program interrupts the kernel and lets it roll back.
namespace KorvaneCommon
{
namespace RunInProgress
{
constexpr const wchar_t* kShutdownBlockReason = L"Korvane Antivirus setup is running. Please wait until it has stopped.";

// Calls `start` (the kernel's Start) as the run's start: the reason is set before it, since
// the kernel may end the run inside Start, and a `start` that throws ends the run (the
// exception goes on to the caller). False, and `start` is not called, when no run may start
// any more (the session ends, the window has gone).
bool Start(const std::function<void()>& start);
// The run's first end event (complete, interrupted, error), on whatever thread the
// kernel raises it (also inside Start), or the kernel's return from waiting for the run:
// takes the reason back. Later calls change nothing.
void Ended();
// The kernel refused a Start (a full disk, another installation): the run's end, unless
// the Start came while a run went (the kernel then refuses it for that run, which goes on).
void Refused();

// Whether a run was started (Start called) since the kernel was loaded, whether or not it
// has ended since: an end event before that ends nothing the program started.
bool Started();

// The kernel has been released and unloaded: no run goes any more.
void KernelGone();

// What a window mode lets the run's end do: interrupt the kernel, and ask the window to
// close (from any thread). Set while the window lives; empty functions take them away.
struct WindowActions
{
    std::function<void()> interrupt;
    std::function<void()> closeWindow;
};
void SetWindowActions(WindowActions actions);

// The session ends: a run that goes is interrupted and waited for, until the deadline at
// most, and the window is then asked to close (at once when no run goes).
void SessionEnds(std::chrono::steady_clock::time_point deadline);
// The window has gone: true when a run still goes, which has been interrupted (unless
// the session's end did that) and which the caller waits for before the kernel goes.
bool WindowClosed();
// Whether the session's end found a run going: the run ends as interrupted.
bool Cancelled();
}
}
