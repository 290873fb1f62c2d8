#include "app/Termination.h"

#include "app/ExitCode.h"
#include "common/Log.h"
#include "platform/TerminationRequests.h"

#include <chrono>
#include <mutex>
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
    {
        std::lock_guard<std::mutex> lock(actionMutex);
        if (currentAction)
            currentAction();
    }
    // The action may have waited for the kernel: the time counts from the request.
    std::this_thread::sleep_until(deadline);
    LOG_ERROR(L"the program did not end in time after the termination request");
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
