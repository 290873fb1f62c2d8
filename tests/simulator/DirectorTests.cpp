/*
 * Drives the simulated kernel's director through whole runs and checks the events it raises. It
 * covers detection, the shape of every completed run and error outcomes. It also covers the
 * first-call answers of disk_full, busy and start_error, interruption at several moments, and
 * scenario changes. The remaining tests cover the objects the director hands out and how releasing
 * it stops work and joins its threads. Most tests open a director with a KORVANE_SIM-style string,
 * call Init and WaitForInit, then Start and WaitForCompletion, and read the recorded event texts,
 * each a name optionally followed by a space and a value. Events are cleared between phases so
 * that each check sees a single phase.
 */
#include "SimulatorTestSupport.h"
#include "support/ScopedEnvironment.h"

#include "kernel_bridge/Kernel/ComponentId.h"
#include "kernel_bridge/Kernel/Scenario.h"
#include "simulator/kernel/Director.h"
#include "simulator/kernel/Parameters.h"
#include "simulator/kernel/RunScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <set>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace SimulatorTests
{
namespace
{
using KorvaneUpdaterKernel::ComponentId;
namespace Scenario = KorvaneUpdaterKernel::Scenario;

// For an event with no value, find returns npos and substr returns the whole text.
std::string Name(const std::string& event)
{
    return event.substr(0, event.find(' '));
}

// Only called on events that carry a value; with no space, the whole text would reach stod, which
// throws on a name.
double Value(const std::string& event)
{
    return std::stod(event.substr(event.find(' ') + 1));
}

std::size_t Count(const std::vector<std::string>& events, const std::string& text)
{
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), text));
}

// Component ids as the decimal strings that ProgressComponentChanged events carry, so a scenario's
// list compares directly with the recorded values.
std::vector<std::string> Numbers(const std::vector<ComponentId>& components)
{
    std::vector<std::string> numbers;
    for (ComponentId component : components)
        numbers.push_back(std::to_string(static_cast<int>(component)));
    return numbers;
}

// The shape every completed run has, from Started to Complete.
void ExpectCompleteRun(const std::vector<std::string>& run, const std::vector<std::string>& components, bool removal)
{
    // Exactly one Complete, at the end, after Started at the front, with no Interrupted or Error
    // anywhere.
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(run.front(), "Started");
    EXPECT_EQ(run.back(), "Complete");
    EXPECT_EQ(Count(run, "Complete"), 1u);
    EXPECT_EQ(Count(run, "Interrupted") + Count(run, "Error"), 0u);
    // Removal scenarios stop the service right after Started; other runs never raise either
    // service event.
    if (removal)
    {
        ASSERT_GE(run.size(), 3u);
        EXPECT_EQ(run[1], "StoppingService");
        EXPECT_EQ(run[2], "ServiceStopped");
    }
    else
    {
        EXPECT_EQ(Count(run, "StoppingService") + Count(run, "ServiceStopped"), 0u);
    }

    std::vector<std::string> seen;
    // floating stays true until FloatingProgress 0. position is -1 until the current component
    // reports one, and overall starts below any valid value.
    bool floating = true;
    bool described = false;
    double position = -1;
    double overall = -1;
    for (const std::string& event : run)
    {
        const std::string name = Name(event);
        if (name == "ProgressComponentChanged")
        {
            // A component after the first may begin only once the previous one reached 100;
            // position and description then reset for the new component.
            EXPECT_TRUE(seen.empty() || position == 100) << "component left before 100: " << event;
            seen.push_back(event.substr(name.size() + 1));
            position = -1;
            described = false;
        }
        else if (name == "FloatingProgress")
        {
            // Floating progress ends once, and only by going to 0.
            EXPECT_EQ(event, "FloatingProgress 0");
            EXPECT_TRUE(floating) << "floating progress ended twice";
            floating = false;
        }
        else if (name == "ProgressDescriptionChanged")
        {
            described = true;
        }
        else if (name == "ProgressPositionChanged")
        {
            EXPECT_FALSE(floating) << "determinate progress while still floating";
            EXPECT_TRUE(described) << "position before any description";
            // A component's first position is 0, and later positions never go back: 0, 40, 40, 100
            // passes, while 0, 40, 30 fails.
            if (position < 0)
                EXPECT_EQ(Value(event), 0) << "component does not start at 0";
            else
                EXPECT_GE(Value(event), position) << "component position went back";
            position = Value(event);
        }
        else if (name == "ComponentsProgressPositionChanged")
        {
            // Overall progress across components must rise strictly with each event.
            EXPECT_GT(Value(event), overall) << event;
            overall = Value(event);
        }
    }
    EXPECT_EQ(seen, components);
    // A scenario with no components never leaves floating progress, and one with components leaves
    // it exactly once.
    EXPECT_EQ(floating, components.empty());
    if (!components.empty())
    {
        // Both the last component and the overall progress must end at exactly 100.
        EXPECT_EQ(position, 100);
        EXPECT_EQ(overall, 100);
    }
}

TEST_F(SimulatorKernel, EveryScenarioDetectsThenRunsItsComponentsToComplete)
{
    std::vector<std::int32_t> scenarios;
    // Every known scenario number, plus 99, which has no components, must be echoed by detection
    // and then run its own component list.
    for (std::int32_t scenario = 0; scenario < Scenario::kCount; ++scenario)
        scenarios.push_back(scenario);
    scenarios.push_back(99);

    for (std::int32_t scenario : scenarios)
    {
        SCOPED_TRACE("scenario " + std::to_string(scenario));
        // step_ms=0 removes the pauses, so each run finishes at once.
        Open("step_ms=0,scenario=" + std::to_string(scenario));
        director_->Init();
        director_->WaitForInit();
        // Init raises exactly two events: floating progress on, then the detected number.
        EXPECT_EQ(events_->Texts(),
                  (std::vector<std::string>{"FloatingProgress 1", "ScenarioDetected " + std::to_string(scenario)}));
        EXPECT_EQ(director_->GetScenario(), scenario);

        // Cleared so that ExpectCompleteRun sees the run alone.
        events_->Clear();
        director_->Start();
        director_->WaitForCompletion();
        ExpectCompleteRun(events_->Texts(), Numbers(KernelSimulator::ScenarioComponents(scenario)),
                          KernelSimulator::IsRemovalScenario(scenario));
    }
}

TEST(SimulatorRunScript, ComponentListsOfScenarios)
{
    using List = std::vector<ComponentId>;
    EXPECT_EQ(KernelSimulator::ScenarioComponents(Scenario::InstallRealTimeProtection), List{ComponentId::AntimalwareEngine});
    EXPECT_EQ(KernelSimulator::ScenarioComponents(Scenario::InstallNetworkProtection), List{ComponentId::FirewallEngine});
    EXPECT_EQ(KernelSimulator::ScenarioComponents(Scenario::InstallActiveVirusControl), List{ComponentId::AvcEngine});
    // Each of these numbers maps to an empty component list.
    for (std::int32_t nothing : {0, 1, 4, 10, 14, 99, -1})
        EXPECT_TRUE(KernelSimulator::ScenarioComponents(nothing).empty()) << nothing;

    const List install = KernelSimulator::ScenarioComponents(Scenario::Install);
    EXPECT_EQ(install.front(), ComponentId::Korvane);
    EXPECT_NE(std::find(install.begin(), install.end(), ComponentId::AntimalwareEngine), install.end());
    // Uninstall removes Install's components in reverse order.
    EXPECT_EQ(KernelSimulator::ScenarioComponents(Scenario::Uninstall), List(install.rbegin(), install.rend()));

    // IsRemovalScenario must be true for exactly the four uninstall scenarios and false for every
    // other number below kCount.
    for (std::int32_t scenario = 0; scenario < Scenario::kCount; ++scenario)
    {
        const bool removal = scenario == Scenario::Uninstall || scenario == Scenario::UninstallKV9 ||
                             scenario == Scenario::UninstallKV10 || scenario == Scenario::UninstallKV11;
        EXPECT_EQ(KernelSimulator::IsRemovalScenario(scenario), removal) << scenario;
    }
}

TEST_F(SimulatorKernel, RunsUseStandardInstallerActions)
{
    // Installs describe their steps with installer actions; a removal run describes removing files
    // and never copying them.
    Open("step_ms=0,scenario=InstallRealTimeProtection");
    InitAndRun();
    const auto install = events_->Values("ProgressDescriptionChanged");
    EXPECT_EQ(install.front(), "Copying new files");
    EXPECT_NE(std::find(install.begin(), install.end(), "Registering modules"), install.end());
    EXPECT_NE(std::find(install.begin(), install.end(), "Starting services"), install.end());

    Open("step_ms=0,scenario=Uninstall");
    InitAndRun();
    const auto removal = events_->Values("ProgressDescriptionChanged");
    EXPECT_NE(std::find(removal.begin(), removal.end(), "Removing files"), removal.end());
    EXPECT_EQ(std::find(removal.begin(), removal.end(), "Copying new files"), removal.end());
}

TEST_F(SimulatorKernel, ErrorOutcomeEndsTheRunMidwayWithTheText)
{
    // No scenario key, so the default Install runs and fails partway through.
    Open("step_ms=0,outcome=error,error_text=Disk D: is not ready (code 21)");
    InitAndRun();
    const auto run = events_->Texts();
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(run.front(), "Started");
    EXPECT_EQ(run.back(), "Error Disk D: is not ready (code 21)");
    EXPECT_EQ(Count(run, "Complete"), 0u);
    EXPECT_EQ(Count(run, "Error Disk D: is not ready (code 21)"), 1u);

    // Mid-run: some components done, the failing one part of the way, the rest never begun.
    const auto components = events_->Values("ProgressComponentChanged");
    // More than one component is reached but fewer than Install's full list, and the failing
    // component stops strictly between 0 and 100.
    EXPECT_GT(components.size(), 1u);
    EXPECT_LT(components.size(), KernelSimulator::ScenarioComponents(Scenario::Install).size());
    const auto positions = events_->Values("ProgressPositionChanged");
    ASSERT_FALSE(positions.empty());
    EXPECT_GT(std::stod(positions.back()), 0);
    EXPECT_LT(std::stod(positions.back()), 100);

    // A failed run leaves the director ready for the next one.
    events_->Clear();
    // A second Start repeats the same error rather than finding the director stuck.
    director_->Start();
    director_->WaitForCompletion();
    EXPECT_EQ(events_->Texts().back(), "Error Disk D: is not ready (code 21)");
}

TEST_F(SimulatorKernel, DiskFullAndBusyAnswerTheFirstCallsOfStart)
{
    // One row: the count keys, then the single expected outcome for each of four successive calls
    // of Start.
    struct Case
    {
        const char* counts;
        std::vector<std::string> answers; // first event of four calls of Start
    };
    // Each count covers the first that many calls of Start, and disk_full wins when both cover a
    // call. With disk_full=1,busy=2, call 1 answers disk space and call 2 busy; with
    // disk_full=2,busy=1, the busy call is hidden. An answered call raises only its answer and no
    // run.
    const std::vector<Case> cases = {
        {"disk_full=2", {"NotEnoughDiskSpace", "NotEnoughDiskSpace", "Started", "Started"}},
        {"busy=1", {"AnotherInstallationInProgress", "Started", "Started", "Started"}},
        {"disk_full=1,busy=2", {"NotEnoughDiskSpace", "AnotherInstallationInProgress", "Started", "Started"}},
        {"disk_full=2,busy=1", {"NotEnoughDiskSpace", "NotEnoughDiskSpace", "Started", "Started"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.counts);
        // LatestVersion has no components, so a run that starts raises only Started and Complete.
        Open(std::string("step_ms=0,scenario=LatestVersion,") + test.counts);
        director_->Init();
        director_->WaitForInit();
        for (const std::string& answer : test.answers)
        {
            events_->Clear();
            director_->Start();
            director_->WaitForCompletion();
            const auto events = events_->Texts();
            if (answer == "Started")
                EXPECT_EQ(events, (std::vector<std::string>{"Started", "Complete"}));
            else
                EXPECT_EQ(events, std::vector<std::string>{answer});
        }
    }
}

// A kernel may raise an event on the caller's thread inside Start: start_error fails the
// first calls that way, so that the run has ended before Start returns.
TEST_F(SimulatorKernel, StartErrorFailsTheFirstStartsOnTheCallersThread)
{
    Open("step_ms=0,scenario=LatestVersion,start_error=1,error_text=Bad start");
    director_->Init();
    director_->WaitForInit();
    events_->Clear();
    // The events are read before any wait, so the error must already be recorded when Start
    // returns, and AnyRaisedOn confirms it came from the test thread.
    director_->Start();
    EXPECT_EQ(events_->Texts(), std::vector<std::string>{"Error Bad start"});
    EXPECT_TRUE(events_->AnyRaisedOn(testThread_));
    director_->WaitForCompletion();
    // The end's check is for the events of the kernel's own threads.
    events_->Clear();
    director_->Start();
    director_->WaitForCompletion();
    // start_error=1 covers only the first call, so the second Start runs normally.
    EXPECT_EQ(events_->Texts(), (std::vector<std::string>{"Started", "Complete"}));
}

TEST_F(SimulatorKernel, InterruptStopsTheRunAtItsNextStep)
{
    Open("step_ms=0");
    // The handler gets a raw pointer taken before the run, leaving the fixture's owning pointer
    // untouched from kernel threads.
    KorvaneUpdaterKernel::IDirector* director = director_.get();
    std::atomic<bool> interrupted{false};
    boost::signals2::scoped_connection interrupter = signals_->ConnectProgressPositionChanged([&](double position) {
        // exchange lets only the first arrival at position 30 call Interrupt, even if 30 recurs.
        if (position == 30 && !interrupted.exchange(true))
            director->Interrupt();
    });
    InitAndRun();

    const auto run = events_->Texts();
    const auto at = std::find(run.begin(), run.end(), "ProgressPositionChanged 30");
    ASSERT_NE(at, run.end());
    // Nothing but Interrupted may follow the position that set it off: the run stops at its next
    // step.
    EXPECT_EQ(std::vector<std::string>(at + 1, run.end()), std::vector<std::string>{"Interrupted"});
    EXPECT_EQ(Count(run, "Complete"), 0u);
}

TEST_F(SimulatorKernel, ProgressEventsReplaceTheStepsAndKeepTheirOrder)
{
    Open("step_ms=0,progress_events=5000");
    InitAndRun();
    const auto run = events_->Texts();
    // With progress_events the run raises only position events: 5000 of them plus Started and
    // Complete make 5002, and the nth position carries the value n.
    ASSERT_EQ(run.size(), 5002u);
    EXPECT_EQ(run.front(), "Started");
    EXPECT_EQ(run.back(), "Complete");
    const auto positions = events_->Values("ProgressPositionChanged");
    ASSERT_EQ(positions.size(), 5000u);
    for (std::size_t index = 0; index < positions.size(); ++index)
        ASSERT_EQ(std::stod(positions[index]), static_cast<double>(index));
}

TEST_F(SimulatorKernel, InterruptEndsPacedProgressEvents)
{
    Open("step_ms=0,progress_events=100000,progress_rate=1000");
    director_->Init();
    director_->WaitForInit();
    director_->Start();
    // Position 3 shows that the paced run has begun before the interrupt.
    ASSERT_TRUE(events_->WaitFor("ProgressPositionChanged 3"));
    director_->Interrupt();
    director_->WaitForCompletion();
    const auto run = events_->Texts();
    EXPECT_EQ(run.back(), "Interrupted");
    EXPECT_LT(events_->Values("ProgressPositionChanged").size(), 1000u); // paced, not flooded
    EXPECT_EQ(Count(run, "Complete"), 0u);
}

TEST_F(SimulatorKernel, InterruptWakesARunThatIsPausing)
{
    // With hour-long steps, WaitForCompletion returns promptly only if Interrupt wakes the pause.
    Open("step_ms=3600000,scenario=InstallRealTimeProtection");
    // SetScenario alone triggers detection, answered here with 7, so Init is not needed.
    director_->SetScenario(Scenario::InstallRealTimeProtection);
    ASSERT_TRUE(events_->WaitFor("ScenarioDetected 7"));
    director_->Start();
    // Overall progress 0 marks the run as underway, so the interrupt lands inside it.
    ASSERT_TRUE(events_->WaitFor("ComponentsProgressPositionChanged 0"));
    director_->Interrupt();
    director_->WaitForCompletion();
    EXPECT_EQ(events_->Texts().back(), "Interrupted");
    EXPECT_EQ(Count(events_->Texts(), "Complete"), 0u);
}

TEST_F(SimulatorKernel, InterruptWithNoRunGoingRaisesNothingUnlessAStartWaitsForAnAnswer)
{
    struct Case
    {
        const char* counts;
        int startsBefore; // calls of Start (each waited for) before Interrupt
        std::vector<std::string> answer;
    };
    const std::vector<Case> cases = {
        {"", 0, {}},
        {"", 1, {}},                                 // the run has completed
        {"busy=1", 1, {"Interrupted"}},              // Cancel on the busy question
        {"disk_full=1", 1, {"Interrupted"}},
        {"busy=1", 2, {}},                           // Retry ran and completed
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.counts) + " starts=" + std::to_string(test.startsBefore));
        Open(std::string("step_ms=0,scenario=LatestVersion,") + test.counts);
        director_->Init();
        director_->WaitForInit();
        for (int i = 0; i < test.startsBefore; ++i)
        {
            director_->Start();
            director_->WaitForCompletion();
        }
        events_->Clear();
        director_->Interrupt();
        if (!test.answer.empty())
        {
            // The answer comes from a kernel thread, so it is awaited before the second Interrupt.
            EXPECT_TRUE(events_->WaitFor(test.answer.back()));
        }
        // A second call finds nothing left to stop. Letting the director go joins the
        // kernel's threads, so whatever they raise has come by then.
        director_->Interrupt();
        director_.reset();
        EXPECT_EQ(events_->Texts(), test.answer);
    }
}

TEST_F(SimulatorKernel, SetScenarioIsAnsweredWithThatNumberAndRunsIt)
{
    Open("step_ms=0");
    // Any number, even a negative one, is kept and echoed; only the scenario set last is run.
    for (std::int32_t scenario : {12, 99, -3, static_cast<int>(Scenario::InstallNetworkProtection)})
    {
        director_->SetScenario(scenario);
        EXPECT_EQ(director_->GetScenario(), scenario);
        EXPECT_TRUE(events_->WaitFor("ScenarioDetected " + std::to_string(scenario)));
    }
    director_->Start();
    director_->WaitForCompletion();
    // InstallNetworkProtection, set last, runs only the firewall engine.
    EXPECT_EQ(events_->Values("ProgressComponentChanged"), Numbers({ComponentId::FirewallEngine}));
}

// answer_ms: the scenario comes later, as a real kernel's re-detection; the kernel has
// switched at once, and a director that goes meanwhile raises nothing more.
TEST_F(SimulatorKernel, SetScenarioIsAnsweredAfterTheAnswerTime)
{
    Open("step_ms=0,answer_ms=300");
    const auto asked = std::chrono::steady_clock::now();
    director_->SetScenario(Scenario::Repair);
    EXPECT_EQ(director_->GetScenario(), Scenario::Repair);
    EXPECT_TRUE(events_->WaitFor("ScenarioDetected " + std::to_string(Scenario::Repair)));
    // The answer may not come before answer_ms has passed since the call.
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(300));

    director_->SetScenario(Scenario::Uninstall);
    // Released before the 300 ms answer for Uninstall is due, so only Repair is ever detected.
    director_.reset();
    EXPECT_EQ(events_->Values("ScenarioDetected"), std::vector<std::string>{std::to_string(Scenario::Repair)});
}

TEST_F(SimulatorKernel, WaitForInitCoversAHandlerThatRunsTheScenario)
{
    Open("step_ms=1,scenario=InstallRealTimeProtection");
    // Nothing set off yet: both return at once.
    director_->WaitForInit();
    director_->WaitForCompletion();

    KorvaneUpdaterKernel::IDirector* director = director_.get();
    // The handler runs a whole scenario inside the ScenarioDetected callback, so WaitForInit
    // returns only after that handler, and the last event is then Complete.
    boost::signals2::scoped_connection silent = signals_->ConnectScenarioDetected([director](std::int32_t) {
        director->Start();
        director->WaitForCompletion();
    });
    director_->Init();
    director_->WaitForInit();
    EXPECT_EQ(events_->Texts().back(), "Complete");
}

TEST_F(SimulatorKernel, ReleasingTheDirectorStopsItsWorkAndJoinsItsThreads)
{
    Open("step_ms=3600000");
    director_->Init(); // detection now pauses for hours
    ASSERT_TRUE(events_->WaitFor("FloatingProgress 1"));
    director_->SetScenario(Scenario::Install);
    ASSERT_TRUE(events_->WaitFor("ScenarioDetected 5"));
    director_->Start();
    ASSERT_TRUE(events_->WaitFor("ComponentsProgressPositionChanged 0"));
    const std::set<pid_t> threads = events_->ThreadIds();
    ASSERT_EQ(threads.size(), 3u); // detection, the answer to SetScenario, the run
    // ThreadExists counts the recorded threads that are still alive.
    EXPECT_GE(std::count_if(threads.begin(), threads.end(), ThreadExists), 2); // detection and the run pause

    const auto before = events_->Texts();
    // Releasing must stop both hour-long pauses, join every thread and raise nothing more.
    director_.reset();
    EXPECT_TRUE(WaitUntilGone(threads));
    EXPECT_EQ(events_->Texts(), before) << "events after the director went";
}

TEST_F(SimulatorKernel, LastReleaseInsideAHandlerHandsTheThreadOff)
{
    Open("step_ms=0,scenario=LatestVersion");
    std::atomic<bool> released{false};
    // The director is released from inside a Complete handler on a kernel thread; every thread
    // that raised an event must still end afterwards.
    boost::signals2::scoped_connection releaser = signals_->ConnectComplete([&] {
        director_.reset();
        released = true;
    });
    director_->Init();
    director_->WaitForInit();
    director_->Start();
    ASSERT_TRUE(events_->WaitFor("Complete"));
    // Spins until the handler has returned, so the release is over before the thread ids are read.
    while (!released)
        std::this_thread::yield();
    EXPECT_TRUE(WaitUntilGone(events_->ThreadIds()));
}

TEST_F(SimulatorKernel, AnswersComeFromTheConfigurationAndObjectsKeepWhatIsSet)
{
    // The reboot, incompatibles and language answers come from these keys, while the three Windows
    // questions answer true.
    Open("offer=3,reboot=1,incompatibles=1,language=pt");
    EXPECT_TRUE(director_->RebootRequired());
    EXPECT_TRUE(director_->IncompatiblesDetected());
    EXPECT_EQ(director_->GetLanguage(), "pt");
    EXPECT_TRUE(director_->IsWindowsDefenderEnabled());
    EXPECT_TRUE(director_->IsWindowsDefenderInstalled());
    EXPECT_TRUE(director_->IsWindowsFirewallEnabled());
    EXPECT_EQ(director_->GetSignals(), signals_);

    // Each call returns the same options object, so values set through one pointer show in later
    // calls.
    auto options = director_->GetOptions();
    ASSERT_TRUE(options);
    EXPECT_EQ(director_->GetOptions(), options);
    EXPECT_EQ(options->GetInstallDirectory(), boost::filesystem::path("/opt/korvane/korvane antivirus"));
    EXPECT_TRUE(options->GetCreateDesktopShortcut());
    EXPECT_FALSE(options->GetCompatibleInstall() || options->GetRebootRequired() || options->GetRunDesktop() ||
                 options->GetEnableWindowsDefender() || options->GetEnableWindowsFirewall());
    EXPECT_EQ(options->GetView(), L"");

    options->SetInstallDirectory("/srv/kö");
    options->SetCreateDesktopShortcut(false);
    options->SetCompatibleInstall(true);
    options->SetRebootRequired(true);
    options->SetRunDesktop(true);
    options->SetEnableWindowsDefender(true);
    options->SetEnableWindowsFirewall(true);
    options->SetView(L"silent");
    EXPECT_EQ(director_->GetOptions()->GetInstallDirectory(), boost::filesystem::path("/srv/kö"));
    EXPECT_FALSE(options->GetCreateDesktopShortcut());
    EXPECT_TRUE(options->GetCompatibleInstall() && options->GetRebootRequired() && options->GetRunDesktop() &&
                options->GetEnableWindowsDefender() && options->GetEnableWindowsFirewall());
    EXPECT_EQ(options->GetView(), L"silent");

    auto offer = director_->GetTsOffer();
    ASSERT_TRUE(offer);
    EXPECT_EQ(director_->GetTsOffer(), offer);
    // offer=3 comes back as HomepageAndSearch 3, the three flags start false, and each keeps what
    // is set.
    EXPECT_EQ(offer->GetHomepageAndSearch(), 3);
    EXPECT_FALSE(offer->GetSkip() || offer->GetChangeHomepage() || offer->GetChangeSearch());
    offer->SetSkip(true);
    offer->SetChangeHomepage(true);
    offer->SetChangeSearch(true);
    EXPECT_TRUE(offer->GetSkip() && offer->GetChangeHomepage() && offer->GetChangeSearch());

    // offer=0 hands out no offer object, and with reboot and incompatibles unset both answer
    // false.
    Open("offer=0");
    EXPECT_FALSE(director_->GetTsOffer());
    EXPECT_FALSE(director_->RebootRequired());
    EXPECT_FALSE(director_->IncompatiblesDetected());
}

TEST(SimulatorCrash, CrashThreadsKillTheProcessWithASegmentationFault)
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reports the fault itself";
#endif
    // In the threadsafe style the child re-runs the test, so the environment is set and the
    // director built inside the statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // If the run survives, _Exit(0) ends the child normally, which fails the expectation; only
    // death by SIGSEGV passes.
    EXPECT_EXIT(
        {
            Testing::ScopedEnvironment environment;
            environment.Set("KORVANE_SIM", "crash=3");
            auto director = KernelSimulator::CreateDirector(KernelSimulator::CreateParameters());
            director->Start();
            director->WaitForCompletion();
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGSEGV), "");
}
}
}
