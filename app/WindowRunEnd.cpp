/*
 * Ties the window to the run-in-progress state for as long as this object lives. An end request
 * interrupts the kernel's director and closes the window through the given callback. A termination
 * signal ends the session with a deadline of Termination::kTimeToEnd from the signal. The
 * destructor removes both actions, and WindowClosed, called once the window has gone, waits for
 * the kernel and picks the exit code.
 */
#include "app/WindowRunEnd.h"

#include "app/ExitCode.h"
#include "app/Termination.h"
#include "common/Log.h"
#include "common/RunInProgress.h"
#include "kernel_bridge/KernelHost.h"

#include <chrono>
#include <utility>

namespace KorvaneUpdater
{
WindowRunEnd::WindowRunEnd(std::function<void()> closeWindow)
{
    // The first action interrupts the kernel and the second closes the window; RunInProgress
    // decides when each is called.
    KorvaneCommon::RunInProgress::SetWindowActions({[] {
                                                        LOG_INFO(L"interrupt the kernel");
                                                        KernelHost::Instance().GetDirector()->Interrupt();
                                                    },
                                                    std::move(closeWindow)});
    Termination::SetAction(
        [] { KorvaneCommon::RunInProgress::SessionEnds(std::chrono::steady_clock::now() + Termination::kTimeToEnd); });
}

WindowRunEnd::~WindowRunEnd()
{
    // Waits for a request being served.
    Termination::SetAction(nullptr);
    KorvaneCommon::RunInProgress::SetWindowActions({});
}

int WindowRunEnd::WindowClosed(int result)
{
    if (KorvaneCommon::RunInProgress::WindowClosed())
    {
        LOG_INFO(L"the window closed before the run ended. wait for the kernel");
        // The kernel must not outlive the window, so the close blocks until the director
        // completes.
        KernelHost::Instance().GetDirector()->WaitForCompletion();
    }
    if (!KorvaneCommon::RunInProgress::Cancelled())
        return result;
    LOG_INFO(L"the end of the session interrupted the run");
    // A run cancelled by the end of the session overrides whatever `result` the window returned.
    return ExitCode::UserExit;
}
}
