/*
 * Implements the director interface for the simulator. Each call records itself in the shared
 * journal. It then answers straight from the Configuration, acts out a configured failure
 * (throwing, hanging for ever, or returning nothing), or passes the call to the DirectorCore that
 * owns the kernel threads. CreateDirector reads the configuration from the environment. It takes
 * the logger, command line and journal from the simulator's own Parameters when it is given them,
 * and otherwise makes a journal of its own. It logs the parse errors and builds the Director.
 * Destroying the Director closes the core.
 */
#include "simulator/kernel/Director.h"

#include "simulator/kernel/KernelLog.h"
#include "simulator/kernel/Parameters.h"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace KernelSimulator
{
namespace
{
// A kernel stuck for good in one of its calls.
[[noreturn]] void HangForever(const std::shared_ptr<Log::Logger>& logger, const wchar_t* where)
{
    KERNEL_LOG(logger, Log::Level::Info, L"hang. call=" << where);
    // Sleeps in one-hour steps for ever. That is what lets the function be [[noreturn]].
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
}

using KorvaneUpdaterKernel::IDirectorSignals;
using KorvaneUpdaterKernel::IInstallOptions;
using KorvaneUpdaterKernel::ITsOffer;

// core_ reads configuration_, logger_ and signals_, so those members must be declared before it.
// The offer object exists only when offer is non-zero, so GetTsOffer otherwise returns null.
Director::Director(Configuration configuration, std::shared_ptr<Log::Logger> logger, std::shared_ptr<Journal> journal)
    : RefCounted(journal),
      configuration_(std::move(configuration)),
      logger_(std::move(logger)),
      signals_(new DirectorSignals(journal)),
      options_(new InstallOptions(journal)),
      offer_(configuration_.offer != 0 ? new TsOffer(journal, configuration_.offer) : nullptr),
      core_(std::make_shared<DirectorCore>(configuration_, logger_, signals_))
{
}

Director::~Director()
{
    // Hang::Unload stalls the last Release before the core is closed, so the kernel threads keep
    // running.
    if (configuration_.hang == Hang::Unload)
        HangForever(logger_, L"Release");
    // Close wakes every waiter in the core and shuts its thread set.
    core_->Close();
    KERNEL_LOG(logger_, Log::Level::Info, L"director released");
}

boost::intrusive_ptr<IDirectorSignals> Director::GetSignals()
{
    journal_->Call("GetSignals");
    return signals_;
}

boost::intrusive_ptr<IInstallOptions> Director::GetOptions()
{
    journal_->Call("GetOptions");
    // Returns null even though options_ exists, which exercises the caller's handling of a missing
    // options object.
    if (configuration_.nullOptions)
        return nullptr;
    return options_;
}

void Director::Init()
{
    journal_->Call("Init");
    // Throws before the core hears of Init. No init is counted, so a later WaitForInit returns at
    // once.
    if (configuration_.throwIn == Throw::Init)
        throw std::runtime_error("the kernel failed in Init");
    core_->Init();
}

void Director::WaitForInit()
{
    journal_->Call("WaitForInit");
    core_->WaitForInit();
}

void Director::SetScenario(std::int32_t scenario)
{
    journal_->Call("SetScenario", scenario);
    core_->SetScenario(scenario);
}

std::int32_t Director::GetScenario()
{
    journal_->Call("GetScenario");
    return core_->GetScenario();
}

bool Director::IncompatiblesDetected()
{
    journal_->Call("IncompatiblesDetected");
    return configuration_.incompatibles;
}

bool Director::RebootRequired()
{
    journal_->Call("RebootRequired");
    return configuration_.reboot;
}

void Director::Start()
{
    journal_->Call("Start");
    // Throws before the core counts a run, so WaitForCompletion does not wait for it.
    if (configuration_.throwIn == Throw::Start)
        throw std::runtime_error("the kernel failed in Start");
    core_->Start();
}

void Director::WaitForCompletion()
{
    journal_->Call("WaitForCompletion");
    core_->WaitForCompletion();
}

void Director::Interrupt()
{
    journal_->Call("Interrupt");
    // The interrupt never reaches the core, so a run that is going on keeps running.
    if (configuration_.hang == Hang::Interrupt)
        HangForever(logger_, L"Interrupt");
    core_->Interrupt();
}

std::string Director::GetLanguage()
{
    journal_->Call("GetLanguage");
    return configuration_.language;
}

bool Director::IsWindowsDefenderEnabled()
{
    journal_->Call("IsWindowsDefenderEnabled");
    // These platform queries always answer true and depend on no setting.
    return true;
}

bool Director::IsWindowsDefenderInstalled()
{
    journal_->Call("IsWindowsDefenderInstalled");
    return true;
}

bool Director::IsWindowsFirewallEnabled()
{
    journal_->Call("IsWindowsFirewallEnabled");
    return true;
}

boost::intrusive_ptr<ITsOffer> Director::GetTsOffer()
{
    journal_->Call("GetTsOffer");
    return offer_;
}

void Director::SetWindow(std::uint64_t window)
{
    // The window is only recorded in the journal and is used nowhere else.
    journal_->Call("SetWindow", window);
}

boost::intrusive_ptr<KorvaneUpdaterKernel::IDirector> CreateDirector(
    boost::intrusive_ptr<KorvaneUpdaterKernel::IParameters> parameters)
{
    std::vector<std::string> errors;
    Configuration configuration = ReadConfiguration(errors);

    std::shared_ptr<Log::Logger> logger;
    std::wstring commandLine;
    std::shared_ptr<Journal> journal;
    // The simulator's own parameters share their journal, so their calls and the director's calls
    // land in one journal. Other parameters supply only a logger, and a new journal is opened at
    // the configured path.
    if (auto* own = dynamic_cast<Parameters*>(parameters.get()))
    {
        logger = own->Logger();
        commandLine = own->CommandLine();
        journal = own->SharedJournal();
    }
    else
    {
        // Null parameters leave the logger empty.
        if (parameters)
            logger = parameters->GetLogger();
        journal = std::make_shared<Journal>(configuration.journal);
    }
    // Recorded before any parse errors are logged and before the null-export check, so even a
    // refused creation shows up in the journal.
    journal->Call("CreateDirector");

    KERNEL_LOG(logger, Log::Level::Info, L"create director. command line=" << commandLine);
    for (const std::string& error : errors)
        KERNEL_LOG(logger, Log::Level::Error, error);
    if (journal->Failed())
        KERNEL_LOG(logger, Log::Level::Error,
                   "cannot open journal. path=" << journal->Path() << " error=" << journal->OpenError());

    // The configuration and its errors are still logged, then creation returns nothing.
    if (configuration.nullExport == "CreateDirector")
        return nullptr;
    return new Director(std::move(configuration), std::move(logger), std::move(journal));
}
}
