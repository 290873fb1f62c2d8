/*
 * Keeps the current termination action and the first recorded exit code, each behind a mutex of
 * its own. SetAction installs OnRequest as the platform handler only while an action exists.
 * OnRequest serves that action on a detached thread, then waits out kTimeToEnd and ends a process
 * that is still alive with the recorded code.
 */
#include "app/Termination.h"

#include "app/ExitCode.h"
#include "common/Log.h"
#include "platform/CrashSignals.h"
#include "platform/TerminationRequests.h"

#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace KorvaneUpdater
{
namespace Termination
{
namespace
{
std::mutex actionMutex;
std::function<void()> currentAction;

std::mutex exitCodeMutex;
bool exitCodeRecorded = false;
int recordedExitCode = ExitCode::Success;

void OnRequest(Platform::TerminationRequest request)
{
    const auto deadline = std::chrono::steady_clock::now() + kTimeToEnd;
    LOG_INFO(L"termination requested. signal=" << Platform::TerminationRequestName(request));
    // The action runs on a thread of its own, so that one that never returns (a kernel
    // stuck in Interrupt) does not keep the process past its time.
    const auto serve = [] {
        // The lock is held while the action runs, so SetAction waits for a running action to end
        // before replacing or removing it.
        std::lock_guard<std::mutex> lock(actionMutex);
        if (currentAction)
            currentAction();
    };
    try
    {
        std::thread([serve] {
            Platform::PrepareThreadForCrashes();
            serve();
        }).detach();
    }
    catch (const std::system_error&)
    {
        // Without a thread the action runs here; if it outlasts the deadline, sleep_until returns
        // at once.
        serve();
    }
    // The time counts from the request.
    std::this_thread::sleep_until(deadline);
    LOG_ERROR(L"the program did not end in time after the termination request");
    // RecordExitCode returns the first code recorded, so UserExit is used only when none was.
    Platform::ExitProcessNow(RecordExitCode(ExitCode::UserExit));
}
}

void Watch()
{
    Platform::WatchTerminationRequests();
}

void SetAction(std::function<void()> action)
{
    std::lock_guard<std::mutex> lock(actionMutex);
    currentAction = std::move(action);
    Platform::SetTerminationHandler(currentAction ? OnRequest : nullptr);
}

int RecordExitCode(int code)
{
    std::lock_guard<std::mutex> lock(exitCodeMutex);
    if (!exitCodeRecorded)
    {
        exitCodeRecorded = true;
        recordedExitCode = code;
        LOG_INFO(L"exit code=" << code);
    }
    return recordedExitCode;
}
}
}
