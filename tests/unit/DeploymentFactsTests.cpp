// The facts of deployment that live in more than one place: the scenarios an unattended
// run runs (the program's and the page's list), the switches and exit codes (the
// program's, its usage text and the documentation), which outcome wins over which, and how
// long a run is waited for once the program is asked to end.

#include "app/CrashFilter.h"
#include "app/ExitCode.h"
#include "app/KernelUnload.h"
#include "app/ProgramArguments.h"
#include "app/SilentOutcome.h"
#include "app/Termination.h"
#include "app/Usage.h"
#include "kernel_bridge/Kernel/Scenario.h"
#include "platform/TextConversion.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace KorvaneUpdater;

namespace
{
// The silent switch is held as UTF-8 and converted; every spelling of the help switch is included.
std::vector<std::wstring> SwitchNames()
{
    std::vector<std::wstring> names{Platform::Utf8ToWide(kSilentSwitch), Switch::Passive, Switch::InstallDirectory,
                                    Switch::NoDesktopShortcut, Switch::Language, Switch::LogFile};
    names.insert(names.end(), std::begin(Switch::Help), std::end(Switch::Help));
    return names;
}
}

TEST(DeploymentFacts, ThePageRunsTheScenariosThatTheProgramRunsUnattended)
{
    const std::string script = Testing::ReadFile(KORVANE_PAGE_DIR "/core/passive-run.js");
    // Captures the text between the brackets of the frozen array; a name containing ']' would cut
    // the list short.
    const std::regex constant(R"(\.constant\('UNATTENDED_SCENARIOS', Object\.freeze\(\[([^\]]*)\]\)\))");
    std::smatch list;
    ASSERT_TRUE(std::regex_search(script, list, constant));
    std::set<std::string> page;
    const std::string names = list[1].str();
    // Each name is a single-quoted run of word characters.
    const std::regex name(R"('(\w+)')");
    for (auto it = std::sregex_iterator(names.begin(), names.end(), name); it != std::sregex_iterator(); ++it)
        page.insert((*it)[1].str());

    std::set<std::string> program;
    // Scenario values 0 to 17 are checked, and only those IsSilentRunScenario accepts are named.
    for (int scenario = 0; scenario <= 17; ++scenario)
    {
        if (IsSilentRunScenario(scenario))
            program.insert(Platform::WideToUtf8(
                KorvaneUpdaterKernel::Scenario::ToString(static_cast<KorvaneUpdaterKernel::Scenario::Enum>(scenario))));
    }
    // Compared as sets, so order and repeats in either list do not matter.
    EXPECT_EQ(page, program);
}

TEST(DeploymentFacts, TheUsageAndTheDocumentationNameEverySwitchAndExitCode)
{
    const std::wstring usage = UsageText();
    const std::string readme = Testing::ReadFile(KORVANE_SOURCE_DIR "/README.md");
    const std::string guide = Testing::ReadFile(KORVANE_SOURCE_DIR "/docs/deployment.md");
    for (const std::wstring& name : SwitchNames())
    {
        EXPECT_NE(usage.find(name), std::wstring::npos) << Platform::WideToUtf8(name);
        // Looked for after a backtick, that is, as the start of a code span in the documents.
        EXPECT_NE(readme.find("`" + Platform::WideToUtf8(name)), std::string::npos) << Platform::WideToUtf8(name);
        EXPECT_NE(guide.find("`" + Platform::WideToUtf8(name)), std::string::npos) << Platform::WideToUtf8(name);
    }
    for (const ExitCode::Meaning& meaning : ExitCode::kMeanings)
    {
        const std::string code = std::to_string(meaning.code);
        // In the usage text a code stands between two spaces and one space, for example "  1603 ".
        EXPECT_NE(usage.find(L"  " + std::to_wstring(meaning.code) + L" "), std::wstring::npos) << code;
        EXPECT_NE(usage.find(meaning.text), std::wstring::npos) << code;
        // In the documents a code is a table cell, for example "| 1603 |".
        EXPECT_NE(readme.find("| " + code + " |"), std::string::npos) << code;
        EXPECT_NE(guide.find("| " + code + " |"), std::string::npos) << code;
    }
}

// The README and the deployment guide rank the outcomes from the mildest to the gravest;
// a run that meets two of them, in either order, ends with the graver one's code.
TEST(DeploymentFacts, TheDocumentationRanksTheOutcomesAsTheProgramDoes)
{
    using Scenario = KorvaneUpdaterKernel::Scenario::Enum;
    // Maps each exit code to the call on SilentOutcome that leads to it; every ranked code must
    // have an entry or the ASSERT_NE below stops the test.
    const std::map<int, std::function<void(SilentOutcome&)>> endings = {
        {0, [](SilentOutcome& o) { o.ScenarioDetected(Scenario::LatestVersion); }},
        {3010, [](SilentOutcome& o) { o.Complete(); }},
        {1618, [](SilentOutcome& o) { o.AnotherInstallationInProgress(); }},
        {1602, [](SilentOutcome& o) { o.Interrupted(); }},
        {350, [](SilentOutcome& o) { o.ScenarioDetected(Scenario::RebootRequired); }},
        {112, [](SilentOutcome& o) { o.NotEnoughDiskSpace(); }},
        {1603, [](SilentOutcome& o) { o.Error(); }},
    };
    std::set<int> everyCode;
    for (const ExitCode::Meaning& meaning : ExitCode::kMeanings)
        everyCode.insert(meaning.code);

    for (const char* document : {KORVANE_SOURCE_DIR "/README.md", KORVANE_SOURCE_DIR "/docs/deployment.md"})
    {
        SCOPED_TRACE(document);
        const std::string text = Testing::ReadFile(document);
        std::smatch list;
        // Takes the first list of at least two comma-separated numbers after "mildest"; "mildest
        // to gravest: 0, 3010, 1618" gives "0, 3010, 1618".
        ASSERT_TRUE(std::regex_search(text, list, std::regex(R"(mildest[^0-9]*((?:\d+,\s+)+\d+))")));
        std::vector<int> ranked;
        const std::string numbers = list[1].str();
        const std::regex number(R"(\d+)");
        for (auto it = std::sregex_iterator(numbers.begin(), numbers.end(), number); it != std::sregex_iterator(); ++it)
            ranked.push_back(std::stoi(it->str()));
        EXPECT_EQ(std::set<int>(ranked.begin(), ranked.end()), everyCode);
        // Equal sets plus equal sizes mean each code is ranked exactly once.
        EXPECT_EQ(ranked.size(), everyCode.size());

        // Every pair is tried in both orders: seven codes give 21 pairs and 42 outcomes.
        for (std::size_t milder = 0; milder < ranked.size(); ++milder)
        {
            for (std::size_t graver = milder + 1; graver < ranked.size(); ++graver)
            {
                const auto mild = endings.find(ranked[milder]);
                const auto grave = endings.find(ranked[graver]);
                ASSERT_NE(mild, endings.end()) << ranked[milder];
                ASSERT_NE(grave, endings.end()) << ranked[graver];
                for (const bool graveFirst : {false, true})
                {
                    SilentOutcome outcome;
                    (graveFirst ? grave : mild)->second(outcome);
                    (graveFirst ? mild : grave)->second(outcome);
                    EXPECT_EQ(outcome.ExitCode(true), ranked[graver])
                        << ranked[milder] << " and " << ranked[graver] << (graveFirst ? ", the graver first" : "");
                }
            }
        }
    }
}

// A deployment tool plans its own time limits with this one.
TEST(DeploymentFacts, TheDocumentationGivesTheTimeARunIsWaitedForAtTheEnd)
{
    // The count is looked for in each document's own phrasing, and each must state it.
    const std::string seconds = std::to_string(Termination::kTimeToEnd.count());
    EXPECT_NE(Testing::ReadFile(KORVANE_SOURCE_DIR "/README.md").find("(" + seconds + " s at most from the request)"),
              std::string::npos);
    EXPECT_NE(Testing::ReadFile(KORVANE_SOURCE_DIR "/docs/deployment.md").find(seconds + " seconds at most"),
              std::string::npos);
    EXPECT_NE(Testing::ReadFile(KORVANE_SOURCE_DIR "/docs/windows.md").find(seconds + " s from the request"),
              std::string::npos);
}

// And with this one for a kernel that does not unload.
TEST(DeploymentFacts, TheDocumentationGivesTheTimeTheKernelMayTakeToUnload)
{
    // The same check for the unload limit, in the deployment guide and the architecture notes.
    const std::string seconds = std::to_string(kTimeToUnload.count());
    EXPECT_NE(Testing::ReadFile(KORVANE_SOURCE_DIR "/docs/deployment.md").find("not unloaded " + seconds + " seconds"),
              std::string::npos);
    EXPECT_NE(Testing::ReadFile(KORVANE_SOURCE_DIR "/docs/architecture.md").find("not unloaded " + seconds + " s"),
              std::string::npos);
}

// And with this one for a run that crashed while its crash reporter never returns.
TEST(DeploymentFacts, TheDocumentationGivesTheTimeACrashReportIsWaitedFor)
{
    // The crash report limit must appear in all three documents, each with its own wording.
    const std::string seconds = std::to_string(kCrashReportTimeLimitSeconds);
    EXPECT_NE(Testing::ReadFile(KORVANE_SOURCE_DIR "/docs/deployment.md").find("returned after " + seconds + " seconds"),
              std::string::npos);
    EXPECT_NE(Testing::ReadFile(KORVANE_SOURCE_DIR "/docs/windows.md").find("left behind after " + seconds + " s"),
              std::string::npos);
    EXPECT_NE(Testing::ReadFile(KORVANE_SOURCE_DIR "/docs/architecture.md").find("returned after " + seconds + " s"),
              std::string::npos);
}
