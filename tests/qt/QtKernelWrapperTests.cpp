/*
 * Tests the Qt facade over the kernel, using the fixture's fake kernel, its journal of calls and
 * the captured log text. Each slot must write a Debug record and, unless the updater handles it
 * alone, forward the call to the kernel, with the journal entry landing after the record.
 * Meta-object checks pin the parameter names the page uses and the number of public slots. They
 * also check that the language id crosses the web channel as a JSON number. Further tests cover
 * the offer calls with no offer present and the link ExecUrl hands to the shell.
 */
#include "kernel_bridge/QtKernelWrapper.h"
#include "support/EventWait.h"
#include "qt/KernelFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMetaMethod>
#include <QVariant>

#include <boost/log/core.hpp>
#include <boost/log/sinks/basic_sink_backend.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <functional>
#include <optional>

using KorvaneUpdater::QtKernelWrapper;

namespace
{
class QtKernelWrapperTest : public Testing::KernelFixture
{
protected:
    // Takes one copy of the journal and looks for an exact, whole-line match.
    bool JournalHas(const std::string& line) const
    {
        const auto journal = Journal();
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }
    // Both searches run over the whole log independently, so the scope tag and the message need
    // not come from the same record.
    bool Logged(const std::string& message) const
    {
        return LogText().find("[KorvaneUpdater::QtKernelWrapper::") != std::string::npos &&
               LogText().find("]: " + message + "\n") != std::string::npos;
    }
};

// Sees every record as it is written, with its level and message.
class RecordWatcher : public boost::log::sinks::basic_sink_backend<boost::log::sinks::synchronized_feeding>
{
public:
    using Seen = std::function<void(Log::Level::Enum, const std::wstring&)>;

    // The sink is added on construction and removed on destruction, so the callback sees only
    // records written while the watcher lives.
    explicit RecordWatcher(Seen seen)
        : sink_(boost::make_shared<Sink>(boost::make_shared<Backend>(std::move(seen))))
    {
        boost::log::core::get()->add_sink(sink_);
    }
    ~RecordWatcher() { boost::log::core::get()->remove_sink(sink_); }

private:
    struct Backend : boost::log::sinks::basic_sink_backend<boost::log::sinks::synchronized_feeding>
    {
        explicit Backend(Seen seen) : seen(std::move(seen)) {}
        // A record missing either attribute, or holding it as another type, yields an empty
        // extraction and is skipped.
        void consume(const boost::log::record_view& record)
        {
            const auto message = boost::log::extract<std::wstring>("Message", record);
            const auto level = boost::log::extract<Log::Level::Enum>("Severity", record);
            if (message && level)
                seen(*level, *message);
        }
        Seen seen;
    };
    using Sink = boost::log::sinks::synchronous_sink<Backend>;
    // Kept so the destructor can remove exactly this sink.
    boost::shared_ptr<Sink> sink_;
};

// "Name(type,...)" -> parameter names of the facade's meta-object.
std::vector<std::string> ParameterNames(const char* signature)
{
    // The signature is normalized so it matches the meta-object's spelling.
    const QMetaObject& meta = QtKernelWrapper::staticMetaObject;
    const int index = meta.indexOfMethod(QMetaObject::normalizedSignature(signature));
    std::vector<std::string> names;
    // An unknown method gives "<missing>" rather than an empty list, which would wrongly equal the
    // expectation for a method with no parameters.
    if (index < 0)
        return {"<missing>"};
    for (const QByteArray& name : meta.method(index).parameterNames())
        names.push_back(name.toStdString());
    return names;
}
}

// Each row runs a call and checks its record and level. It then checks where the kernel's journal
// line falls relative to that record.
TEST_F(QtKernelWrapperTest, EverySlotLogsAndForwardsToTheKernel)
{
    // offer=3 is the value GetTsOfferHomepageAndSearch returns below, and reboot=1 makes
    // RebootRequired answer true.
    Configure("scenario=Install,offer=3,reboot=1,step_ms=0");
    QtKernelWrapper kernel;

    struct Case
    {
        std::function<void()> call;
        const char* logged;
        const char* journal; // null: the call does not reach the kernel
        bool recordHoldsTheAnswer = false; // then the record follows the call
    } cases[] = {
        {[&] { kernel.Init(); }, "exec Init", "call Init"},
        {[&] { kernel.SetScenario(12); }, "exec SetScenario. scenario=12", "call SetScenario 12"},
        {[&] { kernel.SetScenario(99); }, "exec SetScenario. scenario=99", "call SetScenario 99"},
        {[&] { EXPECT_FALSE(kernel.IncompatiblesDetected()); }, "exec IncompatiblesDetected", "call IncompatiblesDetected"},
        {[&] { EXPECT_TRUE(kernel.RebootRequired()); }, "exec is RebootRequired=1", "call RebootRequired", true},
        {[&] { EXPECT_TRUE(kernel.IsWindowsDefenderEnabled()); }, "exec IsWindowsDefenderEnabled", "call IsWindowsDefenderEnabled"},
        {[&] { EXPECT_TRUE(kernel.IsWindowsDefenderInstalled()); }, "exec IsWindowsDefenderInstalled", "call IsWindowsDefenderInstalled"},
        {[&] { EXPECT_TRUE(kernel.IsWindowsFirewallEnabled()); }, "exec IsWindowsFirewallEnabled", "call IsWindowsFirewallEnabled"},
        {[&] { kernel.SaveLocale(13); }, "exec SaveLocale from updater. locale=13", nullptr},
        {[&] { EXPECT_EQ(kernel.LoadLocale(), 13u); }, "exec LoadLocale from updater", nullptr},
        {[&] { kernel.SetCompatibleInstall(true); }, "exec SetCompatibleInstall. compatible install=1", "call SetCompatibleInstall 1"},
        {[&] { EXPECT_TRUE(kernel.GetCompatibleInstall()); }, "exec GetCompatibleInstall", "call GetCompatibleInstall"},
        {[&] { kernel.SetInstallDirectory(QString::fromUtf8("/opt/Gr\xc3\xbc\xc3\x9f" "e dir")); },
         "exec SetInstallDirectory. install directory=/opt/Gr\xc3\xbc\xc3\x9f" "e dir",
         "call SetInstallDirectory /opt/Gr\xc3\xbc\xc3\x9f" "e dir"},
        {[&] { EXPECT_EQ(kernel.GetInstallDirectory(), QString::fromUtf8("/opt/Gr\xc3\xbc\xc3\x9f" "e dir")); },
         "exec GetInstallDirectory", "call GetInstallDirectory"},
        {[&] { kernel.SetInstallDirectory(QString()); }, "exec SetInstallDirectory. install directory=", "call SetInstallDirectory "},
        {[&] { kernel.SetCreateDesktopShortcut(false); }, "exec SetCreateDesktopShortcut. create desktop shortcut=0",
         "call SetCreateDesktopShortcut 0"},
        {[&] { EXPECT_FALSE(kernel.GetCreateDesktopShortcut()); }, "exec GetCreateDesktopShortcut", "call GetCreateDesktopShortcut"},
        {[&] { kernel.SetRebootRequired(true); }, "exec SetRebootRequired. reboot required=1", "call SetRebootRequired 1"},
        {[&] { EXPECT_TRUE(kernel.GetRebootRequired()); }, "exec GetRebootRequired", "call GetRebootRequired"},
        {[&] { kernel.SetView(QStringLiteral("detectWelcome")); }, "exec SetView. view=detectWelcome", "call SetView detectWelcome"},
        {[&] { EXPECT_EQ(kernel.GetView(), QStringLiteral("detectWelcome")); }, "exec GetView", "call GetView"},
        {[&] { kernel.SetRunDesktop(true); }, "exec SetRunDesktop. run desktop=1", "call SetRunDesktop 1"},
        {[&] { kernel.SetEnableWindowsDefender(true); }, "exec SetEnableWindowsDefender. enable=1", "call SetEnableWindowsDefender 1"},
        {[&] { kernel.SetEnableWindowsFirewall(false); }, "exec SetEnableWindowsFirewall. enable=0", "call SetEnableWindowsFirewall 0"},
        {[&] { EXPECT_TRUE(kernel.IsTsOfferAvailable()); }, "is ts offer available", "call GetTsOffer"},
        {[&] { EXPECT_EQ(kernel.GetTsOfferHomepageAndSearch(), 3); }, "get ts offer home page and search", "call GetHomepageAndSearch"},
        {[&] { kernel.SkipTsOffer(true); }, "skip ts offer=1", "call SetSkip 1"},
        {[&] { kernel.ChangeTsOfferHomepageAndSearch(true); }, "change ts offer homepage and search=1", "call SetChangeSearch 1"},
        {[&] { kernel.Start(); }, "exec Start", "call Start"},
        {[&] { kernel.Interrupt(); }, "exec Interrupt", "call Interrupt"},
    };
    // Each slot's record: its level, and how far the kernel's journal had got when it
    // was written (the call must come after the record).
    std::wstring expected;
    // Set by the watcher for the first matching record only; reset before each call so it re-arms.
    std::optional<Log::Level::Enum> level;
    // The journal's length when the record was written; the call's line must appear at or after
    // this index.
    std::size_t journalAtRecord = 0;
    const RecordWatcher watcher([&](Log::Level::Enum recordLevel, const std::wstring& message) {
        // Matched as a suffix of the wide message, after the "]: " that precedes the text; the
        // size check keeps compare's start position from going below zero.
        const std::wstring end = L"]: " + expected;
        if (!level && message.size() >= end.size() && message.compare(message.size() - end.size(), end.size(), end) == 0)
        {
            level = recordLevel;
            journalAtRecord = Journal().size();
        }
    });
    // Rows run in order and some depend on earlier ones: LoadLocale expects the 13 saved before
    // it, and GetInstallDirectory the non-ASCII path set just before it.
    for (const Case& c : cases)
    {
        // Converted from UTF-8 so the non-ASCII directory matches the record's wide text.
        expected = QString::fromUtf8(c.logged).toStdWString();
        level.reset();
        c.call();
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
        // Fatal, since dereferencing level below needs a value.
        ASSERT_TRUE(level.has_value()) << c.logged;
        EXPECT_EQ(*level, Log::Level::Debug) << c.logged;
        if (c.journal != nullptr && !c.recordHoldsTheAnswer)
        {
            const auto journal = Journal();
            // The search starts at the journal size seen when the record was written, clamped so
            // the offset stays inside the range. For example, with 4 lines then, a matching line
            // at index 2 does not count.
            const auto at = std::find(journal.begin() + static_cast<long>(std::min(journalAtRecord, journal.size())),
                                      journal.end(), c.journal);
            EXPECT_NE(at, journal.end()) << c.journal << " after the record " << c.logged;
        }
        else if (c.journal != nullptr)
        {
            // A record that reports the answer is written after the call, so only the line's
            // presence is checked.
            EXPECT_TRUE(JournalHas(c.journal)) << c.journal;
        }
    }
    // No error-level record may appear across all the rows.
    EXPECT_EQ(LogText().find("[error]"), std::string::npos) << LogText();
}

// The web channel calls a slot through the meta-object with storage of the parameter and
// result types the meta-object names, and hands the result to the page as JSON. The
// language id's "size_t" must be a number there (the page compares ids as numbers), on
// every platform: the unsigned 64-bit integer, not Linux's unsigned long, which the
// channel would send as text.
TEST_F(QtKernelWrapperTest, TheLanguageIdCrossesTheChannelAsANumber)
{
    Configure("step_ms=0");
    QtKernelWrapper kernel;
    // size_t is registered as the unsigned 64-bit type, which QJsonValue turns into a number.
    EXPECT_EQ(QMetaType::type("size_t"), int(QMetaType::ULongLong));

    const QMetaObject& meta = *kernel.metaObject();
    const QMetaMethod save = meta.method(meta.indexOfMethod("SaveLocale(size_t)"));
    // JSON carries numbers as doubles; converting to the parameter's meta-type mirrors what the
    // channel does before invoking.
    QVariant fromPage = QJsonValue(13.0).toVariant();
    ASSERT_TRUE(fromPage.convert(save.parameterType(0)));
    ASSERT_TRUE(save.invoke(&kernel, QGenericArgument(save.parameterTypes()[0].constData(), fromPage.constData())));

    const QMetaMethod load = meta.method(meta.indexOfMethod("LoadLocale()"));
    // Built with the return type and no data, the variant holds default storage of that type for
    // invoke to fill.
    QVariant answer(load.returnType(), nullptr);
    ASSERT_TRUE(load.invoke(&kernel, QGenericReturnArgument(load.typeName(), answer.data())));
    const QJsonValue toPage = QJsonValue::fromVariant(answer);
    // isDouble means the value is sent as a number; the JSON dump shows what it became otherwise.
    EXPECT_TRUE(toPage.isDouble()) << QJsonDocument(QJsonArray{toPage}).toJson().toStdString();
    EXPECT_EQ(toPage.toDouble(), 13.0);
}

TEST_F(QtKernelWrapperTest, OfferFlagsAreSetHomepageFirst)
{
    Configure("step_ms=0");
    QtKernelWrapper kernel;
    // Both flags are set from one call, and the journal order shows which was set first.
    kernel.ChangeTsOfferHomepageAndSearch(false);
    const auto journal = Journal();
    const auto homepage = std::find(journal.begin(), journal.end(), "call SetChangeHomepage 0");
    const auto search = std::find(journal.begin(), journal.end(), "call SetChangeSearch 0");
    ASSERT_NE(homepage, journal.end());
    ASSERT_NE(search, journal.end());
    EXPECT_LT(homepage, search);
}

TEST_F(QtKernelWrapperTest, WithoutAnOfferNothingIsCalled)
{
    // offer=0 leaves no offer, so the four calls below must not reach the kernel's offer setters.
    Configure("offer=0,step_ms=0");
    QtKernelWrapper kernel;
    EXPECT_FALSE(kernel.IsTsOfferAvailable());
    EXPECT_EQ(kernel.GetTsOfferHomepageAndSearch(), 0);
    kernel.SkipTsOffer(true);
    kernel.ChangeTsOfferHomepageAndSearch(true);

    const std::string log = LogText();
    std::size_t errors = 0;
    // Counts every occurrence by restarting one past each hit; three of the four calls must log
    // it.
    for (std::size_t at = log.find("]: no ts offer is available\n"); at != std::string::npos;
         at = log.find("]: no ts offer is available\n", at + 1))
        ++errors;
    EXPECT_EQ(errors, 3u);
    EXPECT_TRUE(Logged("skip ts offer=1"));
    for (const auto& line : Journal())
        EXPECT_TRUE(line.rfind("call SetSkip", 0) != 0 && line.rfind("call SetChange", 0) != 0) << line;
}

TEST_F(QtKernelWrapperTest, ExecUrlOpensTheBuiltLinkWithTheShell)
{
    Configure("step_ms=0");
    QtKernelWrapper kernel;
    // An id without an address: no empty text reaches the shell, which would open the
    // current folder or whatever it makes of nothing.
    kernel.ExecUrl(25);
    kernel.ExecUrl(2);
    EXPECT_TRUE(Logged("exec url. lid=2"));
    EXPECT_NE(LogText().find("]: url=https://redirect.korvane.com/redirect.php?LID=LID002&userflow=renew_inapp&culture="),
              std::string::npos)
        << LogText();
    EXPECT_TRUE(Logged("nothing to open: the link is empty"));
    // The opener runs asynchronously, so the test waits for its record before reading it.
    ASSERT_TRUE(Testing::WaitUntil([&] { return !OpenedTargets().empty(); }));
    const std::string opened = OpenedTargets();
    EXPECT_EQ(opened.rfind("https://redirect.korvane.com/redirect.php?LID=LID002&userflow=renew_inapp&culture=", 0), 0u)
        << opened;
    // One newline means exactly one target was opened, the link for id 2.
    EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 1) << opened;
}

// The page calls slots and reads signals by these names; entries with no parameters expect an
// empty list.
TEST(QtKernelWrapperMeta, PublishesTheParameterNamesThePageUses)
{
    struct Case
    {
        const char* signature;
        std::vector<std::string> names;
    } cases[] = {
        {"SetScenario(int)", {"scenario"}},
        {"SaveLocale(size_t)", {"locale"}},
        {"SetCompatibleInstall(bool)", {"compatible_install"}},
        {"SetInstallDirectory(QString)", {"install_directory"}},
        {"SetCreateDesktopShortcut(bool)", {"create_desktop_shortcut"}},
        {"SetRebootRequired(bool)", {"reboot_required"}},
        {"SetView(QString)", {"view"}},
        {"SetRunDesktop(bool)", {"run_desktop"}},
        {"SetEnableWindowsDefender(bool)", {"enable"}},
        {"SetEnableWindowsFirewall(bool)", {"enable"}},
        {"ExecUrl(int)", {"lid"}},
        {"SkipTsOffer(bool)", {"skip"}},
        {"ChangeTsOfferHomepageAndSearch(bool)", {"change"}},
        {"ScenarioDetectedSignal(int)", {"scenario"}},
        {"ProgressComponentChangedSignal(int)", {"component"}},
        {"ProgressPositionChangedSignal(double)", {"progress"}},
        {"FloatingProgressSignal(bool)", {"floating"}},
        {"ProgressDescriptionChangedSignal(QString)", {"description"}},
        {"ErrorSignal(QString)", {"description"}},
        {"EnablingWindowsDefenderSignal(bool)", {"enable"}},
        {"EnablingWindowsFirewallSignal(bool)", {"enable"}},
        {"ComponentsProgressPositionChangedSignal(double)", {"progress"}},
        {"CompleteSignal()", {}},
        {"LoadLocale()", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParameterNames(c.signature), c.names) << c.signature;

    int publicSlots = 0;
    const QMetaObject& meta = QtKernelWrapper::staticMetaObject;
    // Starting at methodOffset skips methods inherited from QObject, so only the facade's own
    // public slots are counted.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        publicSlots += meta.method(i).methodType() == QMetaMethod::Slot && meta.method(i).access() == QMetaMethod::Public;
    // Adding or removing a public slot changes this count and fails the test.
    EXPECT_EQ(publicSlots, 29);
}
