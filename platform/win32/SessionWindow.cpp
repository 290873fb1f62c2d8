#include "platform/win32/SessionWindow.h"

#include "platform/CrashSignals.h"
#include "platform/ShutdownBlockReason.h"

#include "platform/win32/WindowsApi.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace Platform
{
namespace Detail
{
namespace
{
constexpr UINT kApplyReason = WM_APP + 1;

std::atomic<HWND> sessionWindow{nullptr};
void (*sessionEnd)() = nullptr;

void ApplyReason(HWND window)
{
    const std::wstring reason = GetShutdownBlockReason();
    // Refused where the system has no such list (as under Wine): the session then ends
    // without the text, and the program still ends its own way.
    if (reason.empty())
        ::ShutdownBlockReasonDestroy(window);
    else
        ::ShutdownBlockReasonCreate(window, reason.c_str());
}

LRESULT CALLBACK SessionWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_QUERYENDSESSION:
        // The session may end: the program stops its run when it does.
        return TRUE;
    case WM_ENDSESSION:
        if (wParam != FALSE)
            sessionEnd();
        return 0;
    case kApplyReason:
        ApplyReason(window);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

void Run()
{
    PrepareThreadForCrashes();
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = SessionWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kSessionWindowClass;
    if (::RegisterClassExW(&windowClass) == 0)
        return;
    // Top-level (a message-only window hears no session messages), never shown, and kept
    // off the taskbar.
    const HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, kSessionWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                          nullptr, instance, nullptr);
    if (window == nullptr)
        return;
    sessionWindow.store(window);
    // A reason set before the window existed.
    ApplyReason(window);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
    {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}
}

void StartSessionWindow(void (*onSessionEnd)())
{
    static std::once_flag started;
    std::call_once(started, [onSessionEnd] {
        sessionEnd = onSessionEnd;
        std::thread(Run).detach();
    });
}

void PostShutdownBlockReason()
{
    if (const HWND window = sessionWindow.load())
        ::PostMessageW(window, kApplyReason, 0, 0);
}
}
}
