#include "platform/TerminationDelivery.h"

#include "platform/win32/SessionWindow.h"
#include "platform/win32/WindowsApi.h"

#include <atomic>
#include <mutex>

namespace Platform
{
namespace
{
// Requests come from the console (the system calls its control routine on a thread of
// its own) and from the session window's thread; either hands the request to the
// handler from there, never from inside an interrupted call. Both count as one series:
// whichever comes second ends the process as if nothing were handled.
std::atomic<int> requestsSeen{0};

TerminationRequest RequestOf(DWORD event)
{
    switch (event)
    {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        return TerminationRequest::Interrupt;
    case CTRL_CLOSE_EVENT:
        return TerminationRequest::Close;
    default:
        // CTRL_LOGOFF_EVENT and CTRL_SHUTDOWN_EVENT never reach a program that loaded
        // user32, as this one has: the session's end comes to its window.
        return TerminationRequest::Terminate;
    }
}

BOOL WINAPI OnControlEvent(DWORD event)
{
    // The second request: not handled here, so the system's default ends the process.
    if (requestsSeen.fetch_add(1) != 0)
        return FALSE;
    const TerminationRequest request = RequestOf(event);
    Detail::DeliverTerminationRequest(request);
    // After a close, log-off or shut-down event the system ends the process as soon as
    // this routine returns; it waits here instead, so that the program ends its own way
    // (the system still ends it at its own time limit).
    if (request != TerminationRequest::Interrupt)
        ::Sleep(INFINITE);
    return TRUE;
}

// WM_ENDSESSION: the session ends. The system waits while this runs (showing the
// shutdown block reason, if any) and may end the process once it returns.
void OnSessionEnd()
{
    if (requestsSeen.fetch_add(1) != 0)
        return;
    Detail::DeliverTerminationRequest(TerminationRequest::Terminate);
    ::Sleep(INFINITE);
}
}

void WatchTerminationRequests()
{
    static std::once_flag started;
    std::call_once(started, [] {
        // A program of the Windows subsystem started from a console has none of its own:
        // it takes its parent's, so that Ctrl+C and a closed console still reach it.
        ::AttachConsole(ATTACH_PARENT_PROCESS);
        ::SetConsoleCtrlHandler(OnControlEvent, TRUE);
        Detail::StartSessionWindow(OnSessionEnd);
    });
}

const char* TerminationRequestName(TerminationRequest request)
{
    switch (request)
    {
    case TerminationRequest::Interrupt:
        return "CTRL_C_EVENT";
    case TerminationRequest::Close:
        return "CTRL_CLOSE_EVENT";
    case TerminationRequest::Terminate:
        return "WM_ENDSESSION";
    }
    return "WM_ENDSESSION";
}

void ExitProcessNow(int exitCode)
{
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(exitCode));
    // TerminateProcess on the own process does not return; this only satisfies the type.
    ::ExitProcess(static_cast<UINT>(exitCode));
}
}
