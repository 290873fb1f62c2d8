/*
 * Runs the installer program in a ProgramSandbox and checks what its silent and windowed modes
 * leave behind: exit status, the log folder's file names and record format, and the kernel
 * journal's call and event lines. Every test builds a fresh sandbox, passes command-line arguments
 * plus a comma-separated simulation string, and then reads the sandbox's log text, log files and
 * journal. The helpers below search those line lists: Find chains ordered lookups, and
 * LastProgramRecord together with EndsWith checks the final program record of a log file.
 */
#include "support/ProgramSandbox.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <regex>
#include <thread>

using Testing::ProgramSandbox;
using Testing::StatusOf;

namespace
{
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    // Matches whole lines only, so a fragment of a line never counts.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The program's own last record in a log file (the kernel may still write while it is unloaded).
std::string LastProgramRecord(const boost::filesystem::path& file)
{
    // Stays empty when no line has the program's tag, and EndsWith then fails for any non-empty
    // ending.
    std::string last;
    for (const std::string& line : Testing::ReadLines(file))
    {
        // Kernel records carry a longer tag, so requiring the closing bracket right after the
        // program's name leaves them out.
        if (line.find("][KorvaneUpdater][") != std::string::npos)
            last = line;
    }
    return last;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size check comes first so that text.size() - end.size() cannot wrap around; e.g. text
    // "abc", end "bc" compares from position 1 and matches, and an empty end always matches.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Position of the first line equal to `line` at or after `from`; lines.size() when none.
std::size_t Find(const std::vector<std::string>& lines, const std::string& line, std::size_t from = 0)
{
    // A from past the end is clamped to lines.size(), so a chain of Finds that lost one line keeps
    // returning lines.size() from then on.
    return static_cast<std::size_t>(std::find(lines.begin() + static_cast<long>(std::min(from, lines.size())),
                                              lines.end(), line) - lines.begin());
}
}

TEST(SilentRun, InstallCompletesWithTheFixedOptions)
{
    ProgramSandbox sandbox;
    // step_ms=0 is passed so the simulated run takes no time between steps.
    const auto result = sandbox.Run({"--silent"}, "scenario=Install,step_ms=0");
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitStatus, 0);

    const auto files = Testing::FilesIn(sandbox.LogsFolder());
    // A single run must create exactly one log file.
    ASSERT_EQ(files.size(), 1u);
    // Expects a timestamp down to six fractional digits, then the program name, then the process
    // id.
    const std::regex name(R"(\d{4}\.\d{2}\.\d{2}_\d{2}\.\d{2}\.\d{2}\.\d{6}_korvaneupdater_pid=\d+\.txt)");
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), name)) << files[0];

    // Every line must match, including the kernel's own records, which the optional Kernel group
    // allows.
    const std::regex record(
        R"(\[\d+\]\[(trace|debug|info|warning|error|fatal)\]\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{6}\])"
        R"(\[\d+:\d{2}:\d{2}\]\[0x[0-9a-f]{8}\]\[0x[0-9a-f]+\]\[KorvaneUpdater(Kernel)?\]\[[^\]]+\]\[\d+\]: .*)");
    const auto lines = Testing::ReadLines(files[0]);
    for (const auto& line : lines)
        EXPECT_TRUE(std::regex_match(line, record)) << line;

    const std::string log = sandbox.LogText();
    // The command line is logged with a space after every argument, hence the trailing space
    // before the newline.
    for (const char* expected :
         {"[KorvaneUpdater][main][", "]: version=12,10,151,0. command_line=--silent \n",
          "]: scenario detected. scenario=Install\n", "]: started\n", "[trace]", "]: progress position changed. progress=",
          "]: progress component changed. component=", "]: complete\n", "]: exit code=0\n"})
        EXPECT_NE(log.find(expected), std::string::npos) << expected;

    const auto journal = sandbox.JournalLines();
    // Each lookup starts where the previous one was found, so the required order is Init,
    // SetInstallDirectory, SetCreateDesktopShortcut, SetView, Start, WaitForCompletion.
    const std::size_t init = Find(journal, "call Init");
    const std::size_t directory = Find(journal, "call SetInstallDirectory /opt/korvane/korvane antivirus", init);
    const std::size_t shortcut = Find(journal, "call SetCreateDesktopShortcut 1", directory);
    const std::size_t view = Find(journal, "call SetView silent", shortcut);
    const std::size_t start = Find(journal, "call Start", view);
    const std::size_t wait = Find(journal, "call WaitForCompletion", start);
    // Checking only the last position is enough. If any earlier call is missing, every later Find
    // returns journal.size() and this check fails.
    EXPECT_LT(wait, journal.size());
    // Without incompatible products, no compatible install may be requested.
    EXPECT_FALSE(Contains(journal, "call SetCompatibleInstall 1"));
    EXPECT_FALSE(Contains(journal, "call SetScenario 5"));
    // The kernel host is built once: each export is called once.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "call CreateParameters"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "call CreateDirector"), 1);
}

TEST(SilentRun, OutcomesBecomeInstallerExitCodes)
{
    // started tells whether the run reaches the kernel's Start call. The rows that stop at
    // scenario detection must not reach it.
    struct Case
    {
        const char* simulation;
        int exitCode;
        const char* logged;
        bool started;
    } cases[] = {
        {"outcome=error,error_text=Disk write failure \xc3\xa4", 1603, "]: error. description=Disk write failure \xc3\xa4\n", true},
        {"scenario=LatestVersion", 0, "]: scenario detected. scenario=LatestVersion\n", false},
        {"scenario=AlreadyStarted", 1618, "]: scenario detected. scenario=AlreadyStarted\n", false},
        {"scenario=Change", 1603, "]: scenario detected. scenario=Change\n", false},
        {"scenario=18", 1603, "]: scenario detected. scenario=\n", false},
        {"reboot=1", 3010, "]: complete\n", true},
        {"busy=1", 1618, "]: another installation is in progress\n", true},
        {"disk_full=1", 112, "]: not enough disc space\n", true},
        {"scenario=RebootRequired", 350, "]: scenario detected. scenario=RebootRequired\n", false},
        {"scenario=UninstallKV11", 0, "]: complete\n", true},
    };
    for (const Case& c : cases)
    {
        ProgramSandbox sandbox;
        // The extra --log file must end with the same exit-code record as the file in the logs
        // folder.
        const auto runLog = sandbox.Home() / "run.log";
        const auto result = sandbox.Run({"--silent", "--log=" + runLog.string()}, std::string(c.simulation) + ",step_ms=0");
        ASSERT_TRUE(result.exited) << c.simulation;
        // 0 and nonzero codes alike go through StatusOf before comparing with the process status.
        EXPECT_EQ(result.exitStatus, StatusOf(c.exitCode)) << c.simulation;
        const std::string log = sandbox.LogText();
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.simulation;
        EXPECT_EQ(Contains(sandbox.JournalLines(), "call Start"), c.started) << c.simulation;
        // The program's last record in the log and in the run's own log file is the code.
        const std::string last = "]: exit code=" + std::to_string(c.exitCode);
        // The newest file in the logs folder is the run's own file.
        EXPECT_TRUE(EndsWith(LastProgramRecord(Testing::FilesIn(sandbox.LogsFolder()).back()), last)) << c.simulation;
        EXPECT_TRUE(EndsWith(LastProgramRecord(runLog), last)) << c.simulation;
    }
}

// Whatever the end of an unattended run, it opens nothing (the desktop's opener stand-in
// first on PATH records every call), restarts nothing and has the kernel start no application.
TEST(SilentRun, OpensAndStartsNothingAtAnyEnd)
{
    struct Case
    {
        // interrupt marks the row that is ended by SIGTERM instead of by the simulated kernel.
        const char* simulation;
        int exitCode;
        bool interrupt;
    } cases[] = {
        {"scenario=Install", 0, false},
        {"scenario=Update,reboot=1", 3010, false},
        {"scenario=Install,outcome=error", 1603, false},
        {"scenario=RebootRequired,reboot=1", 350, false},
        {"scenario=Install,disk_full=1", 112, false},
        {"scenario=Install,run_step_ms=60000", 1602, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.simulation);
        ProgramSandbox sandbox;
        const auto opened = sandbox.Home() / "opened.txt";
        const auto restarts = sandbox.Home() / "systemctl.txt";
        // Putting KORVANE_FAKE_BIN first on PATH makes the program pick up the commands there.
        // Each of them writes to the file named by its environment variable, so the file existing
        // means the command was run.
        sandbox.Environment()["PATH"] = std::string(KORVANE_FAKE_BIN) + ":/usr/bin:/bin";
        sandbox.Environment()["KORVANE_FAKE_OPEN_LOG"] = opened.string();
        sandbox.Environment()["KORVANE_FAKE_SYSTEMCTL_LOG"] = restarts.string();
        // The callback receives the process id. Only for the interrupt row does it wait, for up to
        // 30 seconds, until the journal shows the run started, and then send SIGTERM.
        // run_step_ms=60000 keeps that run going long enough for the signal to arrive mid-run.
        const auto result = sandbox.Run({"--silent"}, std::string(c.simulation) + ",step_ms=0", [&](int process) {
            if (!c.interrupt)
                return;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!Contains(sandbox.JournalLines(), "event Started") && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::kill(process, SIGTERM);
        });
        ASSERT_TRUE(result.exited);
        EXPECT_EQ(result.exitStatus, StatusOf(c.exitCode));
        // On failure, the recorded calls are printed.
        EXPECT_FALSE(boost::filesystem::exists(opened)) << Testing::ReadFile(opened);
        EXPECT_FALSE(boost::filesystem::exists(restarts)) << Testing::ReadFile(restarts);
        // This also holds in the reboot rows, where the kernel reports that a reboot is needed.
        for (const std::string& line : sandbox.JournalLines())
            EXPECT_TRUE(line != "call SetRunDesktop 1" && line != "call SetRebootRequired 1") << line;
    }
}

TEST(SilentRun, IncompatibleProductsAskForACompatibleInstallFirst)
{
    ProgramSandbox sandbox;
    const auto result = sandbox.Run({"--silent"}, "incompatibles=1,step_ms=0");
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitStatus, 0);
    const auto journal = sandbox.JournalLines();
    // If SetCompatibleInstall was never called, Find returns journal.size() and the comparison
    // fails.
    const std::size_t compatible = Find(journal, "call SetCompatibleInstall 1");
    EXPECT_LT(compatible, Find(journal, "call SetInstallDirectory /opt/korvane/korvane antivirus"));
}

TEST(SilentRun, SwitchAnywhereAmongTheArguments)
{
    ProgramSandbox sandbox;
    // The switch sits between other arguments and is still recognised. LatestVersion ends the run
    // at once with 0.
    const auto result = sandbox.Run({"first", "--silent", "last words"}, "scenario=LatestVersion");
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(sandbox.LogText().find("]: version=12,10,151,0. command_line=first --silent last words \n"),
              std::string::npos);
}

TEST(MissingKernel, BothModesFailWithTheDiagnosticText)
{
    // An empty argument list selects the windowed mode.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--silent"}, std::vector<std::string>{}})
    {
        const bool windowed = arguments.empty();
        SCOPED_TRACE(windowed ? "windowed" : "silent");
        ProgramSandbox sandbox(ProgramSandbox::Layout{true, false, true});
        if (windowed)
        {
            // A display of Qt's own, and a saved language so that the language lookup
            // does not load the kernel: the windowed mode's own kernel load must fail,
            // before the web engine starts.
            sandbox.Environment()["QT_QPA_PLATFORM"] = "offscreen";
            sandbox.Environment()["QT_QUICK_BACKEND"] = "software";
            Testing::WriteFile(sandbox.LangFile(), "0");
        }
        const auto result = sandbox.Run(arguments, "");
        ASSERT_TRUE(result.exited);
        // Both modes must end with the same code when the kernel library cannot be loaded.
        EXPECT_EQ(result.exitStatus, StatusOf(1603));
        const std::string log = sandbox.LogText();
        // The diagnostic names the full path of the library that failed to load.
        const std::string library = (sandbox.ProgramFolder() / "KorvaneUpdaterKernel.so").string();
        const std::string failure = "std::exception::what: " + library + "\n";
        EXPECT_NE(log.find("Throw in function"), std::string::npos) << log;
        EXPECT_NE(log.find(failure), std::string::npos) << log;
        EXPECT_NE(log.find("[ExceptionHelper::TagError*] = 126"), std::string::npos) << log;
        EXPECT_NE(log.find("]: exit code=1603\n"), std::string::npos) << log;
        if (windowed)
        {
            // The failure must come after the windowed mode has begun, appear only once, and come
            // before any QApplication is created.
            const auto windowed = log.find("]: run normal mode\n");
            ASSERT_NE(windowed, std::string::npos) << log;
            EXPECT_GT(log.find(failure), windowed) << log;
            EXPECT_EQ(log.find(failure), log.rfind(failure)) << "the kernel was loaded more than once\n" << log;
            EXPECT_EQ(log.find("]: create qapplication\n"), std::string::npos) << log;
        }
    }
}

// Paths and arguments are bytes here, and need not be UTF-8: the log shows such a byte as
// U+FFFD and loses no record for it.
TEST(MissingKernel, APathOrArgumentThatIsNotUtf8LosesNoRecord)
{
    // The second argument becomes the program folder's name, with a byte that is not valid UTF-8.
    ProgramSandbox sandbox(ProgramSandbox::Layout{true, false, true}, "J\xfcrgen");
    const auto result = sandbox.Run({"--silent", "f\xfcr"}, "");
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitStatus, StatusOf(1603));
    const std::string log = sandbox.LogText();
    // The expected path rebuilds the program folder's path with that folder name written the way
    // the log shows it.
    const std::string shown = (sandbox.ProgramFolder().parent_path() / "J\xef\xbf\xbdrgen" / "KorvaneUpdaterKernel.so").string();
    EXPECT_NE(log.find("]: version=12,10,151,0. command_line=--silent f\xef\xbf\xbdr \n"), std::string::npos) << log;
    EXPECT_NE(log.find("std::exception::what: " + shown + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[ExceptionHelper::TagError*] = 126"), std::string::npos) << log;
    EXPECT_NE(log.find("]: exit code=1603\n"), std::string::npos) << log;
}

// The window library is loaded only for the window: without it the silent mode still
// runs, and the windowed mode fails with the library's diagnostic text.
TEST(MissingWindowLibrary, OnlyTheWindowedModeFails)
{
    // Starts from the default layout and only copies the program and leaves out the window
    // library.
    ProgramSandbox::Layout layout;
    layout.copyProgram = true;
    layout.withWindowLibrary = false;

    ProgramSandbox silent(layout);
    const auto silentResult = silent.Run({"--silent"}, "scenario=Install,step_ms=0");
    ASSERT_TRUE(silentResult.exited);
    EXPECT_EQ(silentResult.exitStatus, 0);

    ProgramSandbox windowed(layout);
    const auto result = windowed.Run({}, "scenario=Install,step_ms=0");
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitStatus, StatusOf(1603));
    const std::string log = windowed.LogText();
    const std::string library = (windowed.ProgramFolder() / "KorvaneUpdaterWindow.so").string();
    // The tag line must follow the diagnostic text directly.
    EXPECT_NE(log.find("std::exception::what: " + library + "\n[ExceptionHelper::TagError*] = 126\n"),
              std::string::npos) << log;
    EXPECT_NE(log.find("]: exit code=1603\n"), std::string::npos) << log;
}
