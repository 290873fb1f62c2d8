#include "app/PassiveRun.h"

#include "app/UnattendedOptions.h"
#include "common/ExceptionHelper.h"
#include "common/Log.h"
#include "common/RunInProgress.h"
#include "kernel_bridge/KernelHost.h"
#include "kernel_bridge/QtKernelWrapperSignals.h"

namespace KorvaneUpdater
{
PassiveRun::PassiveRun(QtKernelWrapperSignals& kernel, const RunOptions& options) : options_(options)
{
    // The facade is the context: nothing is heard once the window has gone.
    QObject::connect(&kernel, &QtKernelWrapperSignals::ScenarioDetectedSignal, &kernel, [this](int scenario) {
        outcome_.ScenarioDetected(scenario);
        if (!IsSilentRunScenario(scenario))
            return;
        LOG_INFO(L"set the options of an unattended run");
        // Nothing may leave a Qt slot; a run without its options counts as failed.
        try
        {
            const boost::intrusive_ptr<KorvaneUpdaterKernel::IDirector> director = KernelHost::Instance().GetDirector();
            const boost::intrusive_ptr<KorvaneUpdaterKernel::IInstallOptions> options =
                KernelHost::Instance().GetOptions();
            SetUnattendedOptions(*director, *options, options_);
        }
        catch (const boost::exception&)
        {
            LOG_ERROR(L"" << ExceptionHelper::CurrentDiagnosticText());
            outcome_.Error();
        }
        catch (const std::exception& error)
        {
            LOG_ERROR(L"" << error.what());
            outcome_.Error();
        }
    });
    QObject::connect(&kernel, &QtKernelWrapperSignals::NotEnoughDiskSpaceSignal, &kernel,
                     [this] { outcome_.NotEnoughDiskSpace(); });
    QObject::connect(&kernel, &QtKernelWrapperSignals::AnotherInstallationInProgressSignal, &kernel,
                     [this] { outcome_.AnotherInstallationInProgress(); });
    QObject::connect(&kernel, &QtKernelWrapperSignals::InterruptedSignal, &kernel, [this] { outcome_.Interrupted(); });
    QObject::connect(&kernel, &QtKernelWrapperSignals::ErrorSignal, &kernel, [this] { outcome_.Error(); });
    QObject::connect(&kernel, &QtKernelWrapperSignals::CompleteSignal, &kernel, [this] {
        // As the page: only a run that was started can have completed.
        if (KorvaneCommon::RunInProgress::Started())
            outcome_.Complete();
        else
            LOG_ERROR(L"no run was started. the completion is not counted");
    });
}

void PassiveRun::PageLost()
{
    outcome_.Error();
}

int PassiveRun::Finish()
{
    // The kernel's run, if one goes, is stopped by the window's run end (WindowRunEnd).
    if (!outcome_.Settled())
    {
        LOG_INFO(L"the window closed before the run ended. the run is cancelled");
        outcome_.Interrupted();
    }
    const bool rebootRequired = outcome_.Completed() && KernelHost::Instance().GetDirector()->RebootRequired();
    return outcome_.ExitCode(rebootRequired);
}
}
