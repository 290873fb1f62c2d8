// The program under Windows, started as a Windows caller starts it: exit codes in full,
// the log in the system's data folder, the kernel library's failures and crash reports.

#include "ProgramRun.h"

#include "common/SuiteFolders.h"
#include "platform/LibraryNames.h"
#include "platform/TextConversion.h"
#include "support/SuiteHome.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include "platform/win32/WindowsApi.h"

#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

#include <regex>
#include <string>

using Testing::RunWindowsProgram;
using Testing::WindowsRun;
using Testing::WindowsRunOptions;

namespace
{
boost::filesystem::path BinFolder()
{
    std::wstring folder = Platform::Utf8ToWide(KORVANE_BIN_DIR);
    for (wchar_t& c : folder)
        if (c == L'/')
            c = L'\\';
    return folder;
}

class WindowsProgram : public testing::Test
{
protected:
    // The suite's files of each run start from nothing.
    void Clear() const { home_.Clear(); }

    static WindowsRun Run(const std::wstring& arguments, const std::wstring& simulation,
                          const boost::filesystem::path& folder = BinFolder(), WindowsRunOptions options = {})
    {
        options.environment.emplace_back(L"KORVANE_SIM", simulation);
        options.environment.emplace_back(L"KORVANE_LOG_LEVEL", L"Info");
        return RunWindowsProgram((folder / L"korvaneupdater.exe").wstring(), arguments, options);
    }

    // The one log file of the run, checked for its name; empty when there is none.
    static std::string LogOf(const WindowsRun& run)
    {
        const auto files = Testing::FilesIn(KorvaneCommon::SuiteFolders::Logs());
        EXPECT_EQ(files.size(), 1u);
        if (files.size() != 1)
            return {};
        const std::string name = files[0].filename().string();
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{4}\.\d\d\.\d\d_\d\d\.\d\d\.\d\d\.\d{6}_korvaneupdater_pid=)" +
                                                      std::to_string(run.processId) + R"(\.txt)")))
            << name;
        return Testing::ReadFile(files[0]);
    }

    // A copy of the program in a folder of its own, with the crash reporter and the given
    // file (if any) as its kernel library.
    static void CopyProgram(const boost::filesystem::path& to, const boost::filesystem::path& kernel)
    {
        boost::filesystem::copy_file(BinFolder() / L"korvaneupdater.exe", to / L"korvaneupdater.exe");
        boost::filesystem::copy_file(BinFolder() / Platform::kCrashHandlerLibraryName,
                                     to / Platform::kCrashHandlerLibraryName);
        if (!kernel.empty())
            boost::filesystem::copy_file(kernel, to / Platform::kKernelLibraryName);
    }

    Testing::SuiteHome home_;
};

// Every line of the log ended by CR LF, each record in the record layout (a record's text
// may go on over further lines), the last exit code record with the given code.
void ExpectLogLayout(const std::string& log, unsigned long processId, unsigned long exitCode)
{
    char pid[16];
    std::snprintf(pid, sizeof pid, "0x%08lx", processId);
    const std::regex record(std::string(R"(\[\d+\]\[(trace|debug|info|warning|error|fatal)\])") +
                            R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{6}\]\[\d\d:\d\d:\d\d\]\[)" + pid +
                            R"(\]\[0x[0-9a-f]{8}\]\[KorvaneUpdater(Kernel)?\]\[.+\]\[\d+\]: .*)");
    ASSERT_FALSE(log.empty());
    ASSERT_EQ(log.substr(log.size() - 2), "\r\n");
    std::size_t start = 0;
    std::string last;
    while (start < log.size())
    {
        const std::size_t end = log.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << log.substr(start);
        const std::string line = log.substr(start, end - start);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        if (start == 0 || std::regex_search(line, std::regex(R"(^\[\d+\]\[)")))
        {
            EXPECT_TRUE(std::regex_match(line, record)) << line;
        }
        if (line.find("exit code=") != std::string::npos)
            last = line;
        start = end + 2;
    }
    EXPECT_NE(last.find("]: exit code=" + std::to_string(exitCode)), std::string::npos) << last;
}
}

TEST_F(WindowsProgram, EachOutcomeEndsWithItsFullExitCode)
{
    struct Case
    {
        const wchar_t* simulation;
        unsigned long exitCode;
    } cases[] = {
        {L"scenario=Update,step_ms=0,reboot=1", 3010},
        {L"scenario=Install,step_ms=0", 0},
        {L"scenario=LatestVersion,step_ms=0", 0},
        {L"scenario=Install,step_ms=0,outcome=error", 1603},
        {L"scenario=Install,step_ms=0,disk_full=1", 1603},
        {L"scenario=Install,step_ms=0,busy=1", 1618},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Platform::WideToUtf8(c.simulation));
        Clear();
        const WindowsRun run = Run(L"--silent", c.simulation);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, c.exitCode);
        ExpectLogLayout(LogOf(run), run.processId, c.exitCode);
    }
}

TEST_F(WindowsProgram, WithoutTheWindowLibraryTheWindowedRunFailsAtStart)
{
    const WindowsRun run = Run(L"", L"step_ms=0");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1603u);
    const std::string log = LogOf(run);
    EXPECT_NE(log.find("[error]"), std::string::npos) << log;
    EXPECT_NE(log.find(Platform::WideToUtf8(Platform::kWindowLibraryName)), std::string::npos) << log;
    EXPECT_NE(log.find("= 126\r\n"), std::string::npos) << log;
    ExpectLogLayout(log, run.processId, 1603);
}

TEST_F(WindowsProgram, AKernelThatCannotBeUsedFailsTheStartWithTheSystemsCode)
{
    Testing::TempFolder texts;
    const auto notALibrary = texts.Path() / "text.dll";
    Testing::WriteFile(notALibrary, "not a library\r\n");
    struct Case
    {
        const char* name;
        boost::filesystem::path kernel;
        std::string what; // the library or the export that failed
        const char* code;
    } cases[] = {
        {"missing", {}, Platform::WideToUtf8(Platform::kKernelLibraryName), "= 126\r\n"},
        {"not a library", notALibrary, Platform::WideToUtf8(Platform::kKernelLibraryName), "= 193\r\n"},
        {"no kernel export", BinFolder() / Platform::kCrashHandlerLibraryName, "std::exception::what: CreateParameters\r\n",
         "= 127\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        Testing::TempFolder folder;
        CopyProgram(folder.Path(), c.kernel);
        const WindowsRun run = Run(L"--silent", L"step_ms=0", folder.Path());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1603u);
        const std::string log = LogOf(run);
        EXPECT_NE(log.find(c.what), std::string::npos) << log;
        EXPECT_NE(log.find(c.code), std::string::npos) << log;
        ExpectLogLayout(log, run.processId, 1603);
    }
}

// (A stack overflow is left out: Wine 8 never delivers it to the process's filter.)
TEST_F(WindowsProgram, KernelThreadsCrashingAtOnceWriteOneReport)
{
    // Twice: the two threads race for the report differently each time.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        Clear();
        const WindowsRun run = Run(L"--silent", L"crash=2,step_ms=0,crash_kind=null");
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, static_cast<unsigned long>(EXCEPTION_ACCESS_VIOLATION)) << std::hex << run.exitCode;
        const auto reports = Testing::FilesIn(KorvaneCommon::SuiteFolders::Data() / "Crashes");
        ASSERT_EQ(reports.size(), 1u);
        const std::string report = Testing::ReadFile(reports[0]);
        EXPECT_NE(report.find("application=korvane antivirus updater\r\n"), std::string::npos) << report;
        EXPECT_NE(report.find("signal=11 (SIGSEGV)\r\n"), std::string::npos) << report;
        EXPECT_NE(report.find("address=0x"), std::string::npos) << report;
        EXPECT_NE(report.find("backtrace:\r\n"), std::string::npos) << report;
    }
}

// The switches a deployment tool passes, with Windows paths: the folder reaches the kernel
// whole (from the wide command line, whatever the ANSI code page holds), the run's log
// file gets the records in the log's layout with its full exit code, and a switch given
// wrongly or a log file that cannot be opened leaves the run going with the defaults.
TEST_F(WindowsProgram, DeploymentSwitchesWithWindowsPaths)
{
    Testing::TempFolder folder;
    const std::wstring journal = (folder.Path() / L"journal.txt").wstring();
    const std::wstring runLog = (folder.Path() / L"run log \u00e4.txt").wstring();
    const std::wstring installDirectory = L"D:\\Apps\\Korvane \u00c4\u0142";
    const WindowsRun run = Run(L"--silent \"--install-dir=" + installDirectory + L"\" --no-desktop-shortcut \"--log=" + runLog +
                                   L"\" --vendor-switch",
                               L"scenario=Update,reboot=1,step_ms=0,journal=" + journal);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 3010u);
    const std::string calls = Testing::ReadFile(journal);
    EXPECT_NE(calls.find("call SetInstallDirectory " + Platform::WideToUtf8(installDirectory) + "\n"), std::string::npos)
        << calls;
    EXPECT_NE(calls.find("call SetCreateDesktopShortcut 0\n"), std::string::npos) << calls;
    ExpectLogLayout(Testing::ReadFile(runLog), run.processId, 3010);
    EXPECT_EQ(LogOf(run).find("[error]"), std::string::npos);

    struct Case
    {
        std::wstring argument;
        std::string error;
    } cases[] = {
        {L"\"--log=C:\\no such folder\\run.log\"", "]: cannot open the run's log file. path=C:\\no such folder\\run.log. error=3\r\n"},
        {L"--install-dir=Apps\\Korvane", "]: malformed switch. argument=--install-dir=Apps\\Korvane. the folder is not an absolute path"},
        // A backslash before the closing quotation mark keeps the mark in the argument.
        {L"\"--install-dir=D:\\Apps\\\"", "]: malformed switch. argument=--install-dir=D:\\Apps\". the folder has a quotation mark"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Platform::WideToUtf8(c.argument));
        Clear();
        boost::filesystem::remove(journal);
        const WindowsRun wrong = Run(L"--silent " + c.argument, L"scenario=Install,step_ms=0,journal=" + journal);
        ASSERT_TRUE(wrong.finished);
        EXPECT_EQ(wrong.exitCode, 0u);
        const std::string log = LogOf(wrong);
        EXPECT_NE(log.find(c.error), std::string::npos) << log;
        ExpectLogLayout(log, wrong.processId, 0);
        EXPECT_NE(Testing::ReadFile(journal).find("call SetInstallDirectory C:\\Program Files\\korvane\\korvane antivirus\n"),
                  std::string::npos);
    }
}

// Without the window library a passive run fails at start, as the windowed one does.
TEST_F(WindowsProgram, WithoutTheWindowLibraryThePassiveRunFailsAtStart)
{
    const WindowsRun run = Run(L"--passive", L"step_ms=0");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_NE(LogOf(run).find(Platform::WideToUtf8(Platform::kWindowLibraryName)), std::string::npos);
}
