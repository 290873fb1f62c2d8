// The facts of deployment that live in more than one place: the scenarios an unattended
// run runs (the program's and the page's list).

#include "app/SilentOutcome.h"
#include "kernel_bridge/Kernel/Scenario.h"
#include "platform/TextConversion.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

using namespace KorvaneUpdater;

TEST(DeploymentFacts, ThePageRunsTheScenariosThatTheProgramRunsUnattended)
{
    const std::string script = Testing::ReadFile(KORVANE_PAGE_DIR "/modules/core.passive-run.js");
    const std::regex constant(R"(\.constant\('UNATTENDED_SCENARIOS', Object\.freeze\(\[([^\]]*)\]\)\))");
    std::smatch list;
    ASSERT_TRUE(std::regex_search(script, list, constant));
    std::set<std::string> page;
    const std::string names = list[1].str();
    const std::regex name(R"('(\w+)')");
    for (auto it = std::sregex_iterator(names.begin(), names.end(), name); it != std::sregex_iterator(); ++it)
        page.insert((*it)[1].str());

    std::set<std::string> program;
    for (int scenario = 0; scenario <= 17; ++scenario)
    {
        if (IsSilentRunScenario(scenario))
            program.insert(Platform::WideToUtf8(
                KorvaneUpdaterKernel::Scenario::ToString(static_cast<KorvaneUpdaterKernel::Scenario::Enum>(scenario))));
    }
    EXPECT_EQ(page, program);
}
