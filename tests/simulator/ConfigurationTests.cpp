/*
 * Checks how the simulator turns the KORVANE_SIM option string and the LANG locale into a
 * Configuration, and that the default settings make an Install run last about ten seconds. Each
 * table row starts from the parser's defaults and applies its own edit to get the expected
 * Configuration. It then parses the row's two strings and compares the two configurations through
 * one text rendering. The collected error messages must match the row's list exactly and in order.
 */
#include "kernel_bridge/Kernel/Scenario.h"
#include "simulator/kernel/Configuration.h"
#include "simulator/kernel/RunScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using KernelSimulator::Configuration;
using KernelSimulator::Outcome;
namespace Scenario = KorvaneUpdaterKernel::Scenario;

// All fields in one line, so that a failing case shows every difference at once.
std::string Describe(const Configuration& c)
{
    std::ostringstream out;
    // Optional fields print "unset" when empty, so an unset value never looks equal to a set zero,
    // and enums print as a name or a number so a mismatch stays readable.
    out << "scenario=" << c.scenario << " offer=" << c.offer << " incompatibles=" << c.incompatibles
        << " reboot=" << c.reboot << " language=" << c.language
        << " outcome=" << (c.outcome == Outcome::Error ? "error" : "complete") << " error_text=" << c.errorText
        << " disk_full=" << c.diskFull << " busy=" << c.busy << " start_error=" << c.startError << " step_ms=" << c.stepMs
        << " run_step_ms=" << (c.runStepMs ? std::to_string(*c.runStepMs) : "unset") << " journal=" << c.journal
        << " crash=" << c.crash << " progress_events=" << c.progressEvents << " progress_rate=" << c.progressRate
        << " null_export=" << c.nullExport << " interrupt_ms=" << c.interruptMs << " answer_ms=" << c.answerMs
        << " crash_kind=" << (c.crashKind == KernelSimulator::CrashKind::StackOverflow ? "overflow" : "null")
        << " detect=" << c.detect << " scenario_again=" << (c.scenarioAgain ? std::to_string(*c.scenarioAgain) : "unset")
        << " init_events=";
    // Each end event prints as its number followed by '+', so an empty list and a list of one or
    // two events all render differently.
    for (const KernelSimulator::EndEvent event : c.initEvents)
        out << static_cast<int>(event) << "+";
    out << " hang=" << static_cast<int>(c.hang) << " throw=" << static_cast<int>(c.throwIn)
        << " null_options=" << c.nullOptions;
    return out.str();
}

// One table row: the KORVANE_SIM and LANG values, where null means the variable is unset, and the
// exact errors expected in the order they are reported.
struct Case
{
    const char* simulation;
    const char* lang;
    std::function<void(Configuration&)> change; // applied to the defaults
    std::vector<std::string> errors;
};

TEST(SimulatorConfiguration, ParsesKeysAndIgnoresWhatItCannotUse)
{
    // The edit for rows whose expected result is the defaults unchanged.
    const auto none = [](Configuration&) {};
    // Locale rows show that the language is the code before the region: de_DE.UTF-8 gives de,
    // pt_BR gives pt and sr_RS@latin gives sr. An empty LANG, C, C.UTF-8 and POSIX keep the
    // default en, and a language key overrides LANG. When a key repeats, its last value wins, as
    // with scenario=Repair,scenario=Change.
    const std::vector<Case> cases = {
        {nullptr, nullptr, none, {}},
        {"", "de_DE.UTF-8", [](Configuration& c) { c.language = "de"; }, {}},
        {"", "pt_BR", [](Configuration& c) { c.language = "pt"; }, {}},
        {"", "fr", [](Configuration& c) { c.language = "fr"; }, {}},
        {"", "sr_RS@latin", [](Configuration& c) { c.language = "sr"; }, {}},
        {"", "", none, {}},
        {"", "C", none, {}},
        {"", "C.UTF-8", none, {}},
        {"", "POSIX", none, {}},
        {"language=ja", "de_DE.UTF-8", [](Configuration& c) { c.language = "ja"; }, {}},
        {"scenario=UninstallKV11", nullptr, [](Configuration& c) { c.scenario = Scenario::UninstallKV11; }, {}},
        {"scenario=latestversion", nullptr, [](Configuration& c) { c.scenario = Scenario::LatestVersion; }, {}},
        {"scenario=12", nullptr, [](Configuration& c) { c.scenario = 12; }, {}},
        {"scenario=99", nullptr, [](Configuration& c) { c.scenario = 99; }, {}},
        {"scenario=Repair,scenario=Change", nullptr, [](Configuration& c) { c.scenario = Scenario::Change; }, {}},
        {"offer=0", nullptr, [](Configuration& c) { c.offer = 0; }, {}},
        {"incompatibles=1,reboot=1", nullptr, [](Configuration& c) { c.incompatibles = c.reboot = true; }, {}},
        {"outcome=error,error_text=Disk D: is not ready (code 21)", nullptr,
         [](Configuration& c) {
             c.outcome = Outcome::Error;
             c.errorText = "Disk D: is not ready (code 21)";
         },
         {}},
        {"disk_full=2,busy=3,start_error=1,crash=4,step_ms=0,run_step_ms=5000", nullptr,
         [](Configuration& c) {
             c.diskFull = 2;
             c.busy = 3;
             c.startError = 1;
             c.crash = 4;
             c.stepMs = 0;
             // run_step_ms is optional, so setting it to 5000 is distinct from leaving it unset;
             // the run_step_ms=-1 row shows that a negative value is rejected and leaves it unset.
             c.runStepMs = 5000;
         },
         {}},
        {"run_step_ms=-1", nullptr, none, {"bad simulation value. key=run_step_ms value=-1"}},
        {"progress_events=100000,progress_rate=1000", nullptr,
         [](Configuration& c) {
             c.progressEvents = 100000;
             c.progressRate = 1000;
         },
         {}},
        {"null_export=CreateDirector,interrupt_ms=500,crash_kind=overflow", nullptr,
         [](Configuration& c) {
             // null_export accepts CreateDirector here, while a later row shows that Init is
             // rejected.
             c.nullExport = "CreateDirector";
             c.interruptMs = 500;
             c.crashKind = KernelSimulator::CrashKind::StackOverflow;
         },
         {}},
        {"scenario=none", nullptr, [](Configuration& c) { c.detect = false; }, {}},
        {"scenario=none,scenario=Bogus", nullptr, [](Configuration& c) { c.detect = false; },
         {"bad simulation value. key=scenario value=Bogus"}},
        {"scenario_again=Uninstall,init_events=Complete+Error,hang=Unload", nullptr,
         [](Configuration& c) {
             // scenario_again takes scenario names; init_events joins end events with '+' and
             // accepts Complete and Error but not Started or an empty list; hang accepts Unload
             // but not Init.
             c.scenarioAgain = Scenario::Uninstall;
             c.initEvents = {KernelSimulator::EndEvent::Complete, KernelSimulator::EndEvent::Error};
             c.hang = KernelSimulator::Hang::Unload;
         },
         {}},
        {"init_events=Complete+Started", nullptr, none, {"bad simulation value. key=init_events value=Complete+Started"}},
        {"init_events=", nullptr, none, {"bad simulation value. key=init_events value="}},
        {"hang=Init", nullptr, none, {"bad simulation value. key=hang value=Init"}},
        {"throw=Start", nullptr, [](Configuration& c) { c.throwIn = KernelSimulator::Throw::Start; }, {}},
        {"null_options=1", nullptr, [](Configuration& c) { c.nullOptions = true; }, {}},
        {"throw=Interrupt", nullptr, none, {"bad simulation value. key=throw value=Interrupt"}},
        {"answer_ms=1500", nullptr, [](Configuration& c) { c.answerMs = 1500; }, {}},
        {"answer_ms=soon", nullptr, none, {"bad simulation value. key=answer_ms value=soon"}},
        {"crash_kind=segv", nullptr, none, {"bad simulation value. key=crash_kind value=segv"}},
        {"null_export=Init", nullptr, none, {"bad simulation value. key=null_export value=Init"}},
        {"journal=/tmp/kernel journal.txt", nullptr, [](Configuration& c) { c.journal = "/tmp/kernel journal.txt"; }, {}},
        {" scenario = Update ,, step_ms=5 ,", nullptr,
         [](Configuration& c) {
             // Spaces around keys and values are trimmed and empty items are skipped, while a
             // space inside a value, as in the journal path above, is kept.
             c.scenario = Scenario::Update;
             c.stepMs = 5;
         },
         {}},
        {"foo=1", nullptr, none, {"unknown simulation key=foo"}},
        {"verbose", nullptr, none, {"unknown simulation key=verbose"}},
        {"step_ms", nullptr, none, {"bad simulation value. key=step_ms value="}},
        {"scenario=Reinstall", nullptr, none, {"bad simulation value. key=scenario value=Reinstall"}},
        {"offer=-1", nullptr, none, {"bad simulation value. key=offer value=-1"}},
        {"reboot=yes", nullptr, none, {"bad simulation value. key=reboot value=yes"}},
        {"outcome=failed", nullptr, none, {"bad simulation value. key=outcome value=failed"}},
        {"language=", nullptr, none, {"bad simulation value. key=language value="}},
        {"busy=-2", nullptr, none, {"bad simulation value. key=busy value=-2"}},
        {"crash=99999999999", nullptr, none, {"bad simulation value. key=crash value=99999999999"}},
        {"progress_events=1e5", nullptr, none, {"bad simulation value. key=progress_events value=1e5"}},
        {"foo=1,step_ms=x,offer=5,disk_full=1ms", nullptr, [](Configuration& c) { c.offer = 5; },
         {"unknown simulation key=foo", "bad simulation value. key=step_ms value=x",
          "bad simulation value. key=disk_full value=1ms"}},
    };

    // The bad rows show the rules. An unknown key or a bare word gives "unknown simulation key",
    // and a known key with no '=' is checked with an empty value. Numbers must be plain
    // non-negative decimals that fit, so -1, 1e5, 1ms and 99999999999 fail, and booleans take 1,
    // not yes. A bad item keeps its default while the valid items beside it still apply, so
    // offer=5 survives three errors.
    for (const Case& test : cases)
    {
        // Labels any failure with both inputs, printing <unset> where a row gives null.
        SCOPED_TRACE(std::string("KORVANE_SIM=") + (test.simulation ? test.simulation : "<unset>") +
                     " LANG=" + (test.lang ? test.lang : "<unset>"));
        // Language, error text and step time get the parser's defaults explicitly here; every
        // other field is compared against a default-constructed Configuration.
        Configuration expected;
        expected.language = "en";
        expected.errorText = KernelSimulator::kDefaultErrorText;
        expected.stepMs = KernelSimulator::DefaultStepMs();
        test.change(expected);

        std::vector<std::string> errors;
        // Problems come back through errors, while the returned configuration still carries every
        // valid item.
        const Configuration parsed = KernelSimulator::ParseConfiguration(test.simulation, test.lang, errors);
        EXPECT_EQ(Describe(parsed), Describe(expected));
        EXPECT_EQ(errors, test.errors);
    }
}

// PauseUnits totals the pauses of Install's run script in step units; multiplied by the default
// step, the result must fall between 9000 and 10000 ms, so a change to the script or to
// DefaultStepMs has to keep the product in that range.
TEST(SimulatorConfiguration, DefaultsMakeAnInstallRunLastAboutTenSeconds)
{
    const std::uint64_t units = KernelSimulator::PauseUnits(KernelSimulator::BuildRunScript(Scenario::Install));
    const std::uint64_t runMs = units * KernelSimulator::DefaultStepMs();
    EXPECT_GE(runMs, 9000u);
    EXPECT_LE(runMs, 10000u);

    std::vector<std::string> errors;
    // Null for both inputs means neither variable is set, which gives the pure defaults.
    const Configuration defaults = KernelSimulator::ParseConfiguration(nullptr, nullptr, errors);
    EXPECT_EQ(defaults.scenario, Scenario::Install);
    EXPECT_EQ(defaults.offer, 2);
    EXPECT_EQ(defaults.outcome, Outcome::Complete);
    EXPECT_EQ(defaults.errorText, "Failed to install component AntimalwareEngine. Error code 1603");
}
}
