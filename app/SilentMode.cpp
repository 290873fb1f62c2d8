#include "app/SilentMode.h"

#include "app/SilentOutcome.h"
#include "app/Termination.h"
#include "app/UnattendedOptions.h"
#include "common/ExceptionHelper.h"
#include "common/Log.h"
#include "common/RunInProgress.h"
#include "kernel_bridge/Kernel/ComponentId.h"
#include "kernel_bridge/Kernel/Scenario.h"
#include "kernel_bridge/KernelEventTable.h"
#include "kernel_bridge/KernelHost.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace KorvaneUpdater
{
namespace
{
using namespace KorvaneUpdaterKernel;

// What the handlers and a termination request share.
struct SilentRun
{
    explicit SilentRun(RunOptions options) : options(std::move(options)) {}

    const RunOptions options;
    SilentOutcome outcome;

    // The run goes by the kernel's first detection, the answer to Init; the silent mode
    // never asks for another, so a later one starts nothing (a second run, perhaps of
    // another scenario, would undo or redo the first).
    std::atomic<bool> detected{false};

    std::mutex mutex;
    // Held while the run may be interrupted; dropped before the kernel goes.
    boost::intrusive_ptr<IDirector> director;
    bool terminating = false;

    // A termination request: the run ends as interrupted, whatever the kernel does next.
    void Terminate()
    {
        std::lock_guard<std::mutex> lock(mutex);
        terminating = true;
        outcome.Interrupted();
        if (director)
        {
            LOG_INFO(L"interrupt the kernel");
            director->Interrupt();
        }
    }

    // Starts the kernel unless the program is being ended; false when it was not started.
    bool Start(IDirector& kernel)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (terminating)
        {
            LOG_INFO(L"termination requested. the run is not started");
            return false;
        }
        // The reason is set before Start (the kernel may end the run inside it); with no
        // window, only a termination request, as above, keeps a run from starting.
        return KorvaneCommon::RunInProgress::Start([&kernel] { kernel.Start(); });
    }

    void Finish()
    {
        std::lock_guard<std::mutex> lock(mutex);
        director.reset();
    }
};

// The handlers of the events the silent mode connects (the Silent column of
// kernel_bridge/KernelEventTable.h). They run on the kernel's threads and only log and
// note the outcome.
void OnNotEnoughDiskSpace(SilentRun& run)
{
    LOG_INFO(L"not enough disc space");
    run.outcome.NotEnoughDiskSpace();
    KorvaneCommon::RunInProgress::Refused();
}

void OnAnotherInstallationInProgress(SilentRun& run)
{
    LOG_INFO(L"another installation is in progress");
    run.outcome.AnotherInstallationInProgress();
    KorvaneCommon::RunInProgress::Refused();
}

void OnScenarioDetected(SilentRun& run, std::int32_t scenario)
{
    SilentOutcome& outcome = run.outcome;
    if (run.detected.exchange(true))
    {
        LOG_ERROR(L"scenario detected again. scenario=" << Scenario::ToString(static_cast<Scenario::Enum>(scenario))
                                                         << ". the run goes by the first detection");
        return;
    }
    LOG_INFO(L"scenario detected. scenario=" << Scenario::ToString(static_cast<Scenario::Enum>(scenario)));
    outcome.ScenarioDetected(scenario);
    if (!IsSilentRunScenario(scenario))
        return;

    boost::intrusive_ptr<IDirector> director = KernelHost::Instance().GetDirector();
    try
    {
        const boost::intrusive_ptr<IInstallOptions> options = KernelHost::Instance().GetOptions();
        SetUnattendedOptions(*director, *options, run.options);
        options->SetView(L"silent");
        if (run.Start(*director))
        {
            director->WaitForCompletion();
            // The kernel is done: a run that ended without an end event ends here.
            KorvaneCommon::RunInProgress::Ended();
        }
    }
    catch (const boost::exception&)
    {
        LOG_ERROR(L"" << ExceptionHelper::CurrentDiagnosticText());
        outcome.Error();
    }
    // Nothing goes back into the kernel's thread, which may not take an exception.
    catch (const std::exception& error)
    {
        LOG_ERROR(L"" << error.what());
        outcome.Error();
    }
    catch (...)
    {
        LOG_ERROR(L"unknown exception");
        outcome.Error();
    }
}

void OnInterrupted(SilentRun& run)
{
    LOG_INFO(L"interrupted");
    run.outcome.Interrupted();
    KorvaneCommon::RunInProgress::Ended();
}

void OnStarted(SilentRun&)
{
    LOG_INFO(L"started");
}

void OnProgressComponentChanged(SilentRun&, std::int32_t component)
{
    LOG_TRACE(L"progress component changed. component=" << ComponentToString(static_cast<ComponentId>(component)));
}

void OnProgressPositionChanged(SilentRun&, double progress)
{
    LOG_TRACE(L"progress position changed. progress=" << progress);
}

void OnFloatingProgress(SilentRun&, bool floating)
{
    LOG_INFO(L"floating progress=" << floating);
}

void OnProgressDescriptionChanged(SilentRun&, const std::wstring& description)
{
    LOG_INFO(L"progress description changed. description=" << description);
}

void OnError(SilentRun& run, const std::string& description)
{
    LOG_ERROR(L"error. description=" << description);
    run.outcome.Error();
    KorvaneCommon::RunInProgress::Ended();
}

void OnComplete(SilentRun& run)
{
    LOG_INFO(L"complete");
    // Only a run that was started can have completed.
    if (KorvaneCommon::RunInProgress::Started())
        run.outcome.Complete();
    else
        LOG_ERROR(L"no run was started. the completion is not counted");
    KorvaneCommon::RunInProgress::Ended();
}

void ConnectHandlers(IDirectorSignals& signals, const std::shared_ptr<SilentRun>& run)
{
    // The connections are left to the kernel: the handlers stay for as long as it keeps them.
#define KORVANE_SILENT_HANDLER(Name, Parameters, Level, ValueLabel, Latest, Silent)                               \
    KORVANE_WHEN_##Silent(signals.Connect##Name([run](const auto&... values) { On##Name(*run, values...); });)
    KORVANE_EVENT_HANDLING(KORVANE_SILENT_HANDLER)
#undef KORVANE_SILENT_HANDLER
}
}

int RunSilentMode(const RunOptions& options)
{
    LOG_DEBUG(L"run silent mode");
    // Shared with the handlers, which the kernel may keep and call after this returns.
    const auto run = std::make_shared<SilentRun>(options);
    {
        // The run holds the director only here: the kernel may go once this is left.
        run->director = KernelHost::Instance().GetDirector();
        struct ReleaseDirector
        {
            SilentRun& run;
            ~ReleaseDirector() { run.Finish(); }
        } const releaseDirector{*run};
        const Termination::ScopedAction interruptOnRequest([run] { run->Terminate(); });

        boost::intrusive_ptr<IDirectorSignals> signals = KernelHost::Instance().GetDirector()->GetSignals();
        if (!signals)
            BOOST_THROW_EXCEPTION(ExceptionHelper::Exception("GetSignals returned nothing"));
        ConnectHandlers(*signals, run);
        KernelHost::Instance().GetDirector()->Init();
        KernelHost::Instance().GetDirector()->WaitForInit();
    }

    if (!run->detected)
        LOG_ERROR(L"the kernel detected no scenario");
    const bool rebootRequired = run->outcome.Completed() && KernelHost::Instance().GetDirector()->RebootRequired();
    return run->outcome.ExitCode(rebootRequired);
}
}
