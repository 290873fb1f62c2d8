#include "common/RunInProgress.h"

#include "common/Log.h"
#include "common/RunEnd.h"
#include "platform/ShutdownBlockReason.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace KorvaneCommon
{
namespace RunInProgress
{
namespace
{
std::mutex stateMutex;
std::condition_variable runEnded;
RunEnd::State state;
WindowActions windowActions;

// With the lock held (Feed, KernelGone).
void SetReason()
{
    LOG_INFO(L"shutdown block reason set");
    Platform::SetShutdownBlockReason(kShutdownBlockReason);
}

void TakeReasonBack()
{
    LOG_INFO(L"shutdown block reason taken back");
    Platform::SetShutdownBlockReason(std::wstring());
}

// Feeds the event to the state machine and does what it says. The reason changes under
// the lock, so that its last change is the state's; the kernel and the window are called
// outside it (an interrupt may end the run on this very thread).
RunEnd::Actions Feed(RunEnd::Event event)
{
    RunEnd::Actions actions;
    WindowActions window;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        const RunEnd::Step step = RunEnd::Next(state, event);
        state = step.state;
        actions = step.actions;
        if (actions.setReason)
            SetReason();
        if (actions.clearReason)
            TakeReasonBack();
        window = windowActions;
    }
    if (actions.clearReason)
        runEnded.notify_all();
    if (actions.interrupt && window.interrupt)
        window.interrupt();
    if (actions.closeWindow && window.closeWindow)
        window.closeWindow();
    return actions;
}
}

bool Start(const std::function<void()>& start)
{
    if (!Feed(RunEnd::Event::Starting).start)
        return false;
    try
    {
        start();
    }
    catch (...)
    {
        Ended();
        throw;
    }
    return true;
}

void Ended()
{
    Feed(RunEnd::Event::Ended);
}

void Refused()
{
    Feed(RunEnd::Event::Refused);
}

bool Started()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return state.run != RunEnd::Run::NotStarted;
}

void KernelGone()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if (state.run == RunEnd::Run::Running)
        TakeReasonBack();
    state.run = RunEnd::Run::NotStarted;
    state.startsUnanswered = 0;
    runEnded.notify_all();
}

void SetWindowActions(WindowActions actions)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    const bool window = actions.interrupt || actions.closeWindow;
    windowActions = std::move(actions);
    // A new window: its session has not ended, whatever a run does.
    if (window)
    {
        state.window = RunEnd::Window::Open;
        state.sessionEnding = false;
        state.cancelled = false;
    }
}

void SessionEnds(std::chrono::steady_clock::time_point deadline)
{
    if (!Feed(RunEnd::Event::SessionEnds).waitForEnd)
        return;
    // The end event asks the window to close; a kernel that does not stop in time is
    // left to the end of the process.
    std::unique_lock<std::mutex> lock(stateMutex);
    runEnded.wait_until(lock, deadline, [] { return state.run != RunEnd::Run::Running; });
}

bool WindowClosed()
{
    return Feed(RunEnd::Event::WindowClosed).waitForEnd;
}

bool Cancelled()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return state.cancelled;
}
}
}
