#include "platform/TerminationDelivery.h"

#include "platform/win32/SessionWindow.h"
#include "platform/win32/WindowsApi.h"

#include <atomic>
#include <mutex>

namespace Platform
{
namespace
{
// The only request a program of the Windows subsystem takes is the end of the session,
// heard by its hidden window. It takes no console: not attached to the one it was started
// from, a Ctrl+C typed there for something else, or the console's close (after which the
// system ends every process attached to it five seconds later), cannot cut an install
// short. A deployment tool ends a run as tools end installers: it ends the process, or
// the session.
//
// Only the first end of the session reaches the handler; a later one returns at once, and
// the system ends the process as if nothing were handled.
std::atomic<int> requestsSeen{0};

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
    std::call_once(started, [] { Detail::StartSessionWindow(OnSessionEnd); });
}

const char* TerminationRequestName(TerminationRequest)
{
    return "WM_ENDSESSION";
}

void ExitProcessNow(int exitCode)
{
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(exitCode));
    // TerminateProcess on the own process does not return; this only satisfies the type.
    ::ExitProcess(static_cast<UINT>(exitCode));
}
}
