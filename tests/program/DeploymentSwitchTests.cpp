// The switches a deployment tool passes, in silent runs of the real program: what the
// kernel and the files get, what a switch given wrongly does, and the usage.

#include "support/ProgramSandbox.h"
#include "support/TextFile.h"

#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Testing::ProgramSandbox;

namespace
{
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const char* const kDefaultFolder = "call SetInstallDirectory /opt/korvane/korvane antivirus";
}

TEST(DeploymentSwitches, EachSwitchReachesTheKernelTheSavedLanguageAndTheRunsLogFile)
{
    ProgramSandbox sandbox;
    // The log keeps errors only; the run's log file still gets the outcome.
    sandbox.Environment()["KORVANE_LOG_LEVEL"] = "Error";
    const boost::filesystem::path runLog = sandbox.Home() / "deploy \xc3\xa4.log";
    Testing::WriteFile(runLog, "an earlier line\n");
    // A folder name with a blank, a non-ASCII letter and a byte that is no UTF-8.
    const std::string folder = "/srv/Korvane \xc3\xa4\xff";
    const std::vector<std::string> arguments{"--silent",       "--install-dir=" + folder, "--no-desktop-shortcut",
                                             "--language=ja", "--log=" + runLog.string(), "--vendor-switch=1"};
    const auto result = sandbox.Run(arguments, "scenario=Install,step_ms=0,language=de");
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitStatus, 0);

    const auto journal = sandbox.JournalLines();
    EXPECT_TRUE(Contains(journal, "call SetInstallDirectory " + folder));
    EXPECT_TRUE(Contains(journal, "call SetCreateDesktopShortcut 0"));
    EXPECT_FALSE(Contains(journal, "call SetCreateDesktopShortcut 1"));
    // The chosen language is saved as the window's selector saves it; none is detected.
    EXPECT_EQ(Testing::ReadFile(sandbox.LangFile()), "13");
    EXPECT_FALSE(Contains(journal, "call GetLanguage"));

    const std::string log = Testing::ReadFile(runLog);
    EXPECT_EQ(log.rfind("an earlier line\n", 0), 0u) << "appended to";
    // The byte that is no UTF-8 is U+FFFD in the log, which holds UTF-8 only.
    for (const std::string& expected :
         {std::string("]: version=12,10,151,0. command_line=--silent --install-dir=/srv/Korvane \xc3\xa4\xef\xbf\xbd "),
          std::string("[info]"),
          std::string("]: scenario detected. scenario=Install\n"), std::string("]: complete\n"),
          std::string("]: exit code=0\n"), std::string("[KorvaneUpdaterKernel]")})
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
    EXPECT_EQ(log.find("[debug]"), std::string::npos);
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    // The kernel gets every argument, those the program does not know too.
    EXPECT_NE(log.find("create director. command line="), std::string::npos);
    EXPECT_NE(log.find("--vendor-switch=1"), std::string::npos);
    EXPECT_EQ(sandbox.LogText().find("exit code="), std::string::npos) << "the log keeps its own level";

    // A second run appends; at a lower level the file gets all the log gets.
    sandbox.Environment()["KORVANE_LOG_LEVEL"] = "Trace";
    ASSERT_TRUE(sandbox.Run({"--silent", "--log=" + runLog.string()}, "scenario=LatestVersion").exited);
    const std::string both = Testing::ReadFile(runLog);
    EXPECT_EQ(both.rfind(log, 0), 0u);
    EXPECT_NE(both.find("[debug]", log.size()), std::string::npos);
    EXPECT_NE(both.find("]: exit code=0\n", log.size()), std::string::npos);
}

TEST(DeploymentSwitches, ASwitchGivenWronglyIsAnErrorRecordAndTheRunGoesOnWithTheDefault)
{
    const std::string missingFolder = "/nonexistent-korvane-folder/run.log";
    struct Case
    {
        std::string argument;
        std::string error;   // in the log's error record
        std::string journal; // a line the kernel got
    } cases[] = {
        {"--install-dir=", "malformed switch. argument=--install-dir=. the folder is empty", kDefaultFolder},
        {"--install-dir=relative/folder", "malformed switch. argument=--install-dir=relative/folder. the folder is not an absolute path",
         kDefaultFolder},
        {"--language=xx", "malformed switch. argument=--language=xx. the language is none of", "call GetLanguage"},
        {"--log=", "malformed switch. argument=--log=. the file is empty", kDefaultFolder},
        {"--log=" + missingFolder, "cannot open the run's log file. path=" + missingFolder + ". error=2", kDefaultFolder},
    };
    for (const Case& c : cases)
    {
        ProgramSandbox sandbox;
        sandbox.Environment()["KORVANE_LOG_LEVEL"] = "Error";
        const auto result = sandbox.Run({"--silent", c.argument}, "scenario=Install,step_ms=0,language=fr");
        ASSERT_TRUE(result.exited) << c.argument;
        EXPECT_EQ(result.exitStatus, 0) << c.argument;
        const std::string log = sandbox.LogText();
        EXPECT_NE(log.find("[error]"), std::string::npos) << c.argument;
        EXPECT_NE(log.find("]: " + c.error), std::string::npos) << c.argument << "\n" << log;
        const auto journal = sandbox.JournalLines();
        EXPECT_TRUE(Contains(journal, c.journal)) << c.argument;
        EXPECT_TRUE(Contains(journal, "event Complete")) << c.argument;
        // The language is detected as without the switch.
        EXPECT_EQ(Testing::ReadFile(sandbox.LangFile()), "2") << c.argument;
    }
}

TEST(DeploymentSwitches, TheUsageAloneWithoutTheKernel)
{
    for (const char* help : {"--help", "-h", "/?"})
    {
        ProgramSandbox sandbox;
        const auto result = sandbox.Run({"--silent", help}, "scenario=Install");
        ASSERT_TRUE(result.exited) << help;
        EXPECT_EQ(result.exitStatus, 0) << help;
        const std::string& usage = result.standardOutput;
        for (const char* expected : {"Usage: korvaneupdater [--silent | --passive]", "--install-dir=PATH",
                                     "--no-desktop-shortcut", "--language=CODE", "en, de, fr, es, it, ru, pl, pt, nl, ja",
                                     "--log=FILE", "Exit codes:\n", "\n  3010  ", "\n  1602  ", "\n  1618  ",
                                     "Files:\n", "/.local/share/korvane/korvane antivirus/Logs\n"})
            EXPECT_NE(usage.find(expected), std::string::npos) << help << ": " << expected << "\n" << usage;
        // Not even the language detection loads the kernel.
        EXPECT_TRUE(sandbox.JournalLines().empty()) << help;
        EXPECT_FALSE(boost::filesystem::exists(sandbox.LangFile())) << help;
    }
}
