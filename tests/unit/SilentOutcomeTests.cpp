/*
 * Checks how SilentOutcome turns a run's events into a process exit code. Callers report a
 * detected scenario number and then an ending such as Complete, Error or Interrupted. ExitCode,
 * told whether a reboot is needed, maps what was recorded to an installer-style code. The tests
 * fix the code for each case, check that a later event never replaces a graver earlier one, and
 * check which scenario numbers IsSilentRunScenario accepts.
 */
#include "app/SilentOutcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using KorvaneUpdater::SilentOutcome;

TEST(SilentOutcome, ExitCodesFollowInstallerConventions)
{
    using Step = std::function<void(SilentOutcome&)>;
    // Most cases detect scenario 5 before reporting their ending; 5 is one of the numbers
    // IsSilentRunScenario accepts in the last test.
    const Step install = [](SilentOutcome& o) { o.ScenarioDetected(5); };
    const Step complete = [](SilentOutcome& o) { o.Complete(); };
    const Step error = [](SilentOutcome& o) { o.Error(); };
    const Step interrupted = [](SilentOutcome& o) { o.Interrupted(); };
    const Step disk = [](SilentOutcome& o) { o.NotEnoughDiskSpace(); };
    const Step busy = [](SilentOutcome& o) { o.AnotherInstallationInProgress(); };
    const auto scenario = [](int s) { return Step([s](SilentOutcome& o) { o.ScenarioDetected(s); }); };

    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        bool reboot;
        int code;
    } cases[] = {
        {"completed", {install, complete}, false, 0},
        {"completed, reboot needed", {install, complete}, true, 3010},
        {"latest version", {scenario(4)}, true, 0},
        {"interrupted", {install, interrupted}, false, 1602},
        {"already started", {scenario(10)}, false, 1618},
        {"another installation", {install, busy}, false, 1618},
        {"error", {install, error}, false, 1603},
        {"error is not undone by complete", {install, error, complete}, false, 1603},
        {"disk full", {install, disk}, false, 112},
        {"reboot required first", {scenario(1)}, false, 350},
        {"change", {scenario(13)}, false, 1603},
        {"unknown number", {scenario(18)}, false, 1603},
        {"run never ended", {install}, false, 1603},
        {"nothing detected", {}, false, 1603},
    };
    for (const Case& c : cases)
    {
        // Each case starts from a fresh outcome, so no event of one case leaks into the next. With
        // no ending reported, or nothing at all, the code is 1603, as for an error.
        SilentOutcome outcome;
        for (const Step& step : c.steps)
            step(outcome);
        // The reboot flag changes only a completed run, from 0 to 3010. The latest-version case
        // stays 0 even with the flag set.
        EXPECT_EQ(outcome.ExitCode(c.reboot), c.code) << c.name;
    }
}

// Two endings in either order give the graver one's code: the order below, lowest first.
TEST(SilentOutcome, AnOutcomeOnlyGetsWorse)
{
    using Step = std::function<void(SilentOutcome&)>;
    const struct
    {
        const char* name;
        Step step;
        int code;
    } endings[] = {
        {"latest version", [](SilentOutcome& o) { o.ScenarioDetected(4); }, 0},
        {"complete", [](SilentOutcome& o) { o.Complete(); }, 3010},
        {"another installation", [](SilentOutcome& o) { o.AnotherInstallationInProgress(); }, 1618},
        {"interrupted", [](SilentOutcome& o) { o.Interrupted(); }, 1602},
        {"restart first", [](SilentOutcome& o) { o.ScenarioDetected(1); }, 350},
        {"disk full", [](SilentOutcome& o) { o.NotEnoughDiskSpace(); }, 112},
        {"error", [](SilentOutcome& o) { o.Error(); }, 1603},
    };
    const std::size_t count = sizeof endings / sizeof endings[0];
    for (std::size_t first = 0; first < count; ++first)
    {
        for (std::size_t second = 0; second < count; ++second)
        {
            SilentOutcome outcome;
            endings[first].step(outcome);
            endings[second].step(outcome);
            // ExitCode(true) makes complete give 3010. For example, disk full (index 5) and
            // interrupted (index 3) give endings[5].code, 112, in either order.
            EXPECT_EQ(outcome.ExitCode(true), endings[std::max(first, second)].code)
                << endings[first].name << ", then " << endings[second].name;
        }
    }
}

TEST(SilentOutcome, SilentRunScenarios)
{
    const std::vector<int> runs = {2, 3, 5, 6, 7, 8, 9, 11, 12, 15, 16};
    // Runs from -1 to 18, so numbers below, between and beyond the listed ones are checked too.
    for (int s = -1; s <= 18; ++s)
    {
        const bool expected = std::find(runs.begin(), runs.end(), s) != runs.end();
        EXPECT_EQ(KorvaneUpdater::IsSilentRunScenario(s), expected) << s;
    }
}
