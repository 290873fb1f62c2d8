#include "kernel_bridge/QtKernelWrapper.h"

#include "common/ExceptionHelper.h"
#include "common/LocalizationOptions.h"
#include "common/Log.h"
#include "common/ProcessHelper.h"
#include "common/RunInProgress.h"
#include "common/UpdaterUrls.h"
#include "kernel_bridge/KernelEventTable.h"
#include "kernel_bridge/KernelHost.h"

#include <QMetaType>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

namespace KorvaneUpdater
{
namespace
{
using namespace KorvaneUpdaterKernel;

boost::intrusive_ptr<IDirector> Director()
{
    return KernelHost::Instance().GetDirector();
}

boost::intrusive_ptr<IInstallOptions> Options()
{
    return KernelHost::Instance().GetOptions();
}

// Kernel texts as the page gets them: wide ones unchanged, narrow ones read as UTF-8.
QString ToQt(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

QString ToQt(const std::string& text)
{
    return QString::fromStdString(text);
}

template <class Value>
Value ToQt(Value value)
{
    return value;
}

// The signal an event of the kernel is relayed as: the handler's arguments as the page
// gets them.
template <class Slot>
struct QtSignalOf;

template <class... Arguments, class Function>
struct QtSignalOf<boost::signals2::slot<void(Arguments...), Function>>
{
    using type = void (QtKernelWrapperSignals::*)(decltype(ToQt(std::declval<Arguments>()))...);
};

// A kernel-thread handler of the type Slot: emits the event's signal on the proxy, only
// while the facade lives.
template <class Slot, class Signal>
Slot Relay(const std::shared_ptr<EventGate>& gate, QtKernelWrapperSignals* target, Signal signal)
{
    static_assert(std::is_same<Signal, typename QtSignalOf<Slot>::type>::value,
                  "the signal takes the event's argument as the page gets it");
    return [gate, target, signal](const auto&... arguments) {
        gate->Pass([&] { emit(target->*signal)(ToQt(arguments)...); });
    };
}

// A kernel call made for the page. An exception from it (or from loading the kernel) must
// not go on into the web channel and Qt, which cannot take one: the process would end.
// It is logged, and the page gets the answer's default. For a call without an answer, the
// result is the failure's text when it failed.
template <class Call>
auto ForPage(const wchar_t* operation, Call&& call)
{
    using Answer = decltype(call());
    std::optional<QString> failure;
    try
    {
        if constexpr (std::is_void<Answer>::value)
        {
            call();
            return failure;
        }
        else
        {
            return call();
        }
    }
    catch (const boost::exception& error)
    {
        LOG_ERROR(L"the kernel failed. operation=" << operation << L". " << ExceptionHelper::CurrentDiagnosticText());
        const auto* standard = dynamic_cast<const std::exception*>(&error);
        failure = QString::fromStdString(standard != nullptr ? standard->what() : "unknown exception");
    }
    catch (const std::exception& error)
    {
        LOG_ERROR(L"the kernel failed. operation=" << operation << L". " << error.what());
        failure = QString::fromStdString(error.what());
    }
    catch (...)
    {
        LOG_ERROR(L"the kernel failed. operation=" << operation << L". unknown exception");
        failure = QStringLiteral("unknown exception");
    }
    if constexpr (std::is_void<Answer>::value)
        return failure;
    else
        return Answer();
}

// What the GUI thread's log line adds after the signal's name: nothing, or the label
// and the value where the event's row has a label.
struct NoValue
{
};

template <class Value>
struct LabelledValue
{
    const wchar_t* label;
    Value value;
};

std::wostream& operator<<(std::wostream& stream, NoValue)
{
    return stream;
}

template <class Value>
std::wostream& operator<<(std::wostream& stream, const LabelledValue<Value>& labelled)
{
    return stream << labelled.label << labelled.value;
}

template <class... Values>
NoValue LoggedValue(std::nullptr_t, const Values&...)
{
    return {};
}

template <class Value>
LabelledValue<Value> LoggedValue(const wchar_t* label, const Value& value)
{
    return {label, value};
}
}

QtKernelWrapper::QtKernelWrapper()
{
    LOG_DEBUG(L"construct qt kernel wrapper");
    RegisterTypes();
    AttachSignals();
    AttachSignalsProxy();
}

QtKernelWrapper::~QtKernelWrapper()
{
    LOG_DEBUG(L"destroy qt kernel wrapper");
    // Wait for handlers running on kernel threads and keep new ones out, then let go
    // of the kernel's events.
    gate->Close();
    connections.clear();
}

void QtKernelWrapper::RegisterTypes()
{
    LOG_DEBUG(L"register types");
    // "size_t" names the unsigned 64-bit integer, whichever type the compiler gives it:
    // the web channel hands that type to the page as a number. Where size_t is
    // unsigned long (Linux), Qt would otherwise know it as ULong, which the channel
    // sends as text.
    static_assert(sizeof(std::size_t) == sizeof(quint64), "the language id is a 64-bit number");
    qRegisterMetaType<quint64>("size_t");
}

void QtKernelWrapper::AttachSignals()
{
    LOG_DEBUG(L"attach signals");
    boost::intrusive_ptr<IDirectorSignals> events = Director()->GetSignals();
    if (!events)
        BOOST_THROW_EXCEPTION(ExceptionHelper::Exception("GetSignals returned nothing"));
    QtKernelWrapperSignals* const target = &proxy;
#define KORVANE_RELAY_EVENT(Name, Slot)                                                                           \
    connections.emplace_back(events->Connect##Name(Relay<Slot>(gate, target, &QtKernelWrapperSignals::Name##Signal)));
    KORVANE_KERNEL_EVENTS(KORVANE_RELAY_EVENT)
#undef KORVANE_RELAY_EVENT
    // However a started run ends, the session need no longer wait for it: the reason is
    // taken back on the thread the kernel raises the end on (inside Start too), once the
    // event is on its way to the page, and not by the facade's end while the kernel runs.
    const auto ended = [] { KorvaneCommon::RunInProgress::Ended(); };
    const auto refused = [] { KorvaneCommon::RunInProgress::Refused(); };
    connections.emplace_back(events->ConnectComplete(ended));
    connections.emplace_back(events->ConnectInterrupted(ended));
    connections.emplace_back(events->ConnectError([ended](const std::string&) { ended(); }));
    connections.emplace_back(events->ConnectNotEnoughDiskSpace(refused));
    connections.emplace_back(events->ConnectAnotherInstallationInProgress(refused));
}

void QtKernelWrapper::AttachSignalsProxy()
{
    LOG_DEBUG(L"attach signals proxy");
#define KORVANE_FORWARD_EVENT(Name, Parameters, Severity, ValueLabel, Latest, Silent)                         \
    connect(&proxy, &QtKernelWrapperSignals::Name##Signal, this, [this](auto... values) {                  \
        auto forward = [this, values...] {                                                                \
            KORVANE_LOG(::Log::Level::Severity, L"emit " #Name "Signal" << LoggedValue(ValueLabel, values...)); \
            emit Name##Signal(values...);                                                                 \
        };                                                                                                \
        if (Latest)                                                                                       \
            toPage.KeepLatest(#Name, std::move(forward));                                                 \
        else                                                                                              \
            toPage.Emit(forward);                                                                         \
    });
    KORVANE_EVENT_HANDLING(KORVANE_FORWARD_EVENT)
#undef KORVANE_FORWARD_EVENT
}

void QtKernelWrapper::Init()
{
    LOG_DEBUG(L"exec Init");
    // A detection that could not start ends the page's wait for it as a kernel's error would.
    const auto failed = ForPage(L"Init", [] { Director()->Init(); });
    if (failed)
        emit proxy.ErrorSignal(*failed);
}

void QtKernelWrapper::SetScenario(int scenario)
{
    LOG_DEBUG(L"exec SetScenario. scenario=" << scenario);
    ForPage(L"SetScenario", [scenario] { Director()->SetScenario(scenario); });
}

bool QtKernelWrapper::IncompatiblesDetected()
{
    LOG_DEBUG(L"exec IncompatiblesDetected");
    return ForPage(L"IncompatiblesDetected", [] { return Director()->IncompatiblesDetected(); });
}

bool QtKernelWrapper::RebootRequired()
{
    const bool required = ForPage(L"RebootRequired", [] { return Director()->RebootRequired(); });
    LOG_DEBUG(L"exec is RebootRequired=" << required);
    return required;
}

void QtKernelWrapper::Start()
{
    LOG_DEBUG(L"exec Start");
    bool started = true;
    // A Start that failed has ended the run (RunInProgress); the page hears of it as of a
    // kernel's error on Start.
    const auto failed = ForPage(L"Start", [&started] {
        started = KorvaneCommon::RunInProgress::Start([] { Director()->Start(); });
    });
    if (failed)
        emit proxy.ErrorSignal(*failed);
    else if (!started)
        LOG_INFO(L"the program is ending. the run is not started");
}

void QtKernelWrapper::Interrupt()
{
    LOG_DEBUG(L"exec Interrupt");
    ForPage(L"Interrupt", [] { Director()->Interrupt(); });
}

bool QtKernelWrapper::IsWindowsDefenderEnabled()
{
    LOG_DEBUG(L"exec IsWindowsDefenderEnabled");
    return ForPage(L"IsWindowsDefenderEnabled", [] { return Director()->IsWindowsDefenderEnabled(); });
}

bool QtKernelWrapper::IsWindowsDefenderInstalled()
{
    LOG_DEBUG(L"exec IsWindowsDefenderInstalled");
    return ForPage(L"IsWindowsDefenderInstalled", [] { return Director()->IsWindowsDefenderInstalled(); });
}

bool QtKernelWrapper::IsWindowsFirewallEnabled()
{
    LOG_DEBUG(L"exec IsWindowsFirewallEnabled");
    return ForPage(L"IsWindowsFirewallEnabled", [] { return Director()->IsWindowsFirewallEnabled(); });
}

void QtKernelWrapper::SaveLocale(size_t locale)
{
    LOG_DEBUG(L"exec SaveLocale from updater. locale=" << locale);
    KorvaneCommon::LocalizationOptions::SaveLocale(locale);
}

size_t QtKernelWrapper::LoadLocale()
{
    LOG_DEBUG(L"exec LoadLocale from updater");
    return KorvaneCommon::LocalizationOptions::LoadLocale();
}

void QtKernelWrapper::SetCompatibleInstall(bool compatible_install)
{
    LOG_DEBUG(L"exec SetCompatibleInstall. compatible install=" << compatible_install);
    ForPage(L"SetCompatibleInstall", [=] { Options()->SetCompatibleInstall(compatible_install); });
}

bool QtKernelWrapper::GetCompatibleInstall()
{
    LOG_DEBUG(L"exec GetCompatibleInstall");
    return ForPage(L"GetCompatibleInstall", [] { return Options()->GetCompatibleInstall(); });
}

void QtKernelWrapper::SetInstallDirectory(QString install_directory)
{
    LOG_DEBUG(L"exec SetInstallDirectory. install directory=" << install_directory.toStdWString());
    ForPage(L"SetInstallDirectory", [&] {
        Options()->SetInstallDirectory(boost::filesystem::path(install_directory.toStdWString()));
    });
}

QString QtKernelWrapper::GetInstallDirectory()
{
    LOG_DEBUG(L"exec GetInstallDirectory");
    return ForPage(L"GetInstallDirectory",
                   [] { return QString::fromStdWString(Options()->GetInstallDirectory().wstring()); });
}

void QtKernelWrapper::SetCreateDesktopShortcut(bool create_desktop_shortcut)
{
    LOG_DEBUG(L"exec SetCreateDesktopShortcut. create desktop shortcut=" << create_desktop_shortcut);
    ForPage(L"SetCreateDesktopShortcut",
            [=] { Options()->SetCreateDesktopShortcut(create_desktop_shortcut); });
}

bool QtKernelWrapper::GetCreateDesktopShortcut()
{
    LOG_DEBUG(L"exec GetCreateDesktopShortcut");
    return ForPage(L"GetCreateDesktopShortcut", [] { return Options()->GetCreateDesktopShortcut(); });
}

void QtKernelWrapper::SetRebootRequired(bool reboot_required)
{
    LOG_DEBUG(L"exec SetRebootRequired. reboot required=" << reboot_required);
    ForPage(L"SetRebootRequired", [=] { Options()->SetRebootRequired(reboot_required); });
}

bool QtKernelWrapper::GetRebootRequired()
{
    LOG_DEBUG(L"exec GetRebootRequired");
    return ForPage(L"GetRebootRequired", [] { return Options()->GetRebootRequired(); });
}

void QtKernelWrapper::SetView(QString view)
{
    LOG_DEBUG(L"exec SetView. view=" << view.toStdWString());
    ForPage(L"SetView", [&] { Options()->SetView(view.toStdWString()); });
}

QString QtKernelWrapper::GetView()
{
    LOG_DEBUG(L"exec GetView");
    return ForPage(L"GetView", [] { return QString::fromStdWString(Options()->GetView()); });
}

void QtKernelWrapper::SetRunDesktop(bool run_desktop)
{
    LOG_DEBUG(L"exec SetRunDesktop. run desktop=" << run_desktop);
    ForPage(L"SetRunDesktop", [=] { Options()->SetRunDesktop(run_desktop); });
}

void QtKernelWrapper::SetEnableWindowsDefender(bool enable)
{
    LOG_DEBUG(L"exec SetEnableWindowsDefender. enable=" << enable);
    ForPage(L"SetEnableWindowsDefender", [=] { Options()->SetEnableWindowsDefender(enable); });
}

void QtKernelWrapper::SetEnableWindowsFirewall(bool enable)
{
    LOG_DEBUG(L"exec SetEnableWindowsFirewall. enable=" << enable);
    ForPage(L"SetEnableWindowsFirewall", [=] { Options()->SetEnableWindowsFirewall(enable); });
}

void QtKernelWrapper::ExecUrl(int lid)
{
    LOG_DEBUG(L"exec url. lid=" << lid);
    const std::wstring link = KorvaneCommon::UpdaterUrls::GetUlr(lid);
    LOG_DEBUG(L"url=" << link);
    ProcessHelper::Process::ShellOpen(link, nullptr);
}

bool QtKernelWrapper::IsTsOfferAvailable()
{
    LOG_DEBUG(L"is ts offer available");
    return ForPage(L"IsTsOfferAvailable", [] { return Director()->GetTsOffer() != nullptr; });
}

int QtKernelWrapper::GetTsOfferHomepageAndSearch()
{
    LOG_DEBUG(L"get ts offer home page and search");
    return ForPage(L"GetTsOfferHomepageAndSearch", [] {
        const boost::intrusive_ptr<ITsOffer> offer = Director()->GetTsOffer();
        if (!offer)
        {
            LOG_ERROR(L"no ts offer is available");
            return 0;
        }
        return static_cast<int>(offer->GetHomepageAndSearch());
    });
}

void QtKernelWrapper::SkipTsOffer(bool skip)
{
    LOG_DEBUG(L"skip ts offer=" << skip);
    ForPage(L"SkipTsOffer", [skip] {
        const boost::intrusive_ptr<ITsOffer> offer = Director()->GetTsOffer();
        if (!offer)
        {
            LOG_ERROR(L"no ts offer is available");
            return;
        }
        offer->SetSkip(skip);
    });
}

void QtKernelWrapper::ChangeTsOfferHomepageAndSearch(bool change)
{
    LOG_DEBUG(L"change ts offer homepage and search=" << change);
    ForPage(L"ChangeTsOfferHomepageAndSearch", [change] {
        const boost::intrusive_ptr<ITsOffer> offer = Director()->GetTsOffer();
        if (!offer)
        {
            LOG_ERROR(L"no ts offer is available");
            return;
        }
        offer->SetChangeHomepage(change);
        offer->SetChangeSearch(change);
    });
}
}
