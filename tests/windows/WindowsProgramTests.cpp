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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

std::vector<std::string> LinesOf(const boost::filesystem::path& file)
{
    return boost::filesystem::exists(file) ? Testing::ReadLines(file) : std::vector<std::string>{};
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    for (std::string each : lines)
    {
        if (!each.empty() && each.back() == '\r')
            each.pop_back();
        if (each == line)
            return true;
    }
    return false;
}

// Waits until the kernel's journal holds the line.
void WaitForJournal(const boost::filesystem::path& journal, const std::string& line)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!HasLine(LinesOf(journal), line))
    {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the journal never showed: " + line);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The program's top-level windows of the session window's class.
std::vector<HWND> SessionWindowsOf(unsigned long processId)
{
    std::vector<HWND> windows;
    for (HWND window = nullptr; (window = ::FindWindowExW(nullptr, window, L"KorvaneUpdaterSession", nullptr));)
    {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == processId)
            windows.push_back(window);
    }
    return windows;
}

// Runs a Windows program of the system (wineboot and the like) and waits for it.
void RunSystemProgram(const std::wstring& commandLine)
{
    std::wstring line = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &process))
        << ::GetLastError();
    ::WaitForSingleObject(process.hProcess, 60000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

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
        {L"scenario=Install,step_ms=0,disk_full=1", 112},
        {L"scenario=RebootRequired,step_ms=0", 350},
        {L"scenario=Install,step_ms=0,busy=1", 1618},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Platform::WideToUtf8(c.simulation));
        Clear();
        Testing::TempFolder folder;
        const std::wstring runLog = (folder.Path() / L"run.log").wstring();
        const WindowsRun run = Run(L"--silent \"--log=" + runLog + L"\"", c.simulation);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, c.exitCode);
        ExpectLogLayout(LogOf(run), run.processId, c.exitCode);
        ExpectLogLayout(Testing::ReadFile(runLog), run.processId, c.exitCode);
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
    const auto kernel = BinFolder() / Platform::kKernelLibraryName;
    struct Case
    {
        const char* name;
        boost::filesystem::path kernel;
        const wchar_t* simulation;
        std::string what; // the library or the export that failed
        const char* code;
    } cases[] = {
        {"missing", {}, L"step_ms=0", Platform::WideToUtf8(Platform::kKernelLibraryName), "= 126\r\n"},
        {"not a library", notALibrary, L"step_ms=0", Platform::WideToUtf8(Platform::kKernelLibraryName), "= 193\r\n"},
        {"no kernel export", BinFolder() / Platform::kCrashHandlerLibraryName, L"step_ms=0",
         "std::exception::what: CreateParameters\r\n", "= 127\r\n"},
        {"parameters of nothing", kernel, L"step_ms=0,null_export=CreateParameters",
         "std::exception::what: CreateParameters returned nothing\r\n", "Throw in function"},
        {"a director of nothing", kernel, L"step_ms=0,null_export=CreateDirector",
         "std::exception::what: CreateDirector returned nothing\r\n", "Throw in function"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        Testing::TempFolder folder;
        CopyProgram(folder.Path(), c.kernel);
        const WindowsRun run = Run(L"--silent", c.simulation, folder.Path());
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
        // Read by the crash reporter from the EXCEPTION_POINTERS the system gave the filter:
        // the code, the faulting instruction's address, and the null pointer written to.
        EXPECT_NE(report.find("code=0xc0000005 (EXCEPTION_ACCESS_VIOLATION)\r\n"), std::string::npos) << report;
        EXPECT_NE(report.find("address=0x"), std::string::npos) << report;
        EXPECT_EQ(report.find("address=0x0000000000000000"), std::string::npos) << report;
        EXPECT_NE(report.find("access=write at 0x0000000000000000\r\n"), std::string::npos) << report;
        EXPECT_NE(report.find("backtrace:\r\n"), std::string::npos) << report;
    }
}

// A crash reporter that crashes while it reports (a fault in PostBug, an abort() there):
// the process ends at once with the kernel thread's crash code, rather than waiting for
// good behind its own report. One that never returns is left behind after its time limit,
// and the process ends the same way.
TEST_F(WindowsProgram, ACrashInTheCrashReporterEndsTheProcessAsTheFirstCrash)
{
    for (const char* library : {KORVANE_FAULTING_CRASH_HANDLER, KORVANE_ABORTING_CRASH_HANDLER, KORVANE_HANGING_CRASH_HANDLER})
    {
        SCOPED_TRACE(library);
        Testing::TempFolder folder;
        CopyProgram(folder.Path(), BinFolder() / Platform::kKernelLibraryName);
        boost::filesystem::copy_file(Platform::Utf8ToWide(library), folder.Path() / Platform::kCrashHandlerLibraryName,
                                     boost::filesystem::copy_options::overwrite_existing);
        const WindowsRun run = Run(L"--silent", L"crash=1,step_ms=0", folder.Path());
        // Not ended by the test after its time limit.
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, static_cast<unsigned long>(EXCEPTION_ACCESS_VIOLATION)) << std::hex << run.exitCode;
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

// --help writes its usage to a standard output that a script redirected (here to a file),
// as UTF-8 with CR LF line ends, and ends with 0 without loading the kernel.
TEST_F(WindowsProgram, TheUsageGoesToARedirectedStandardOutput)
{
    Testing::TempFolder folder;
    const auto output = folder.Path() / L"usage.txt";
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const HANDLE file = ::CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = file;
    const std::wstring program = (BinFolder() / L"korvaneupdater.exe").wstring();
    std::wstring commandLine = L"\"" + program + L"\" --help";
    PROCESS_INFORMATION process{};
    const BOOL created = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    ::CloseHandle(file);
    ASSERT_TRUE(created) << ::GetLastError();
    const bool ended = ::WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    if (!ended)
        ::TerminateProcess(process.hProcess, 1);
    DWORD code = 1;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ASSERT_TRUE(ended) << "no usage on the redirected output (a message box?)";
    EXPECT_EQ(code, 0u);
    const std::string usage = Testing::ReadFile(output);
    EXPECT_NE(usage.find("Korvane Antivirus Updater 12,10,151,0\r\n\r\nUsage: korvaneupdater.exe [--silent | --passive]"),
              std::string::npos)
        << usage;
}

// The program's folder and an argument with characters that no ANSI code page holds
// together: the log keeps both whole.
TEST_F(WindowsProgram, ANonAsciiProgramFolderAndArgumentLoseNoRecord)
{
    Testing::TempFolder temporary;
    const boost::filesystem::path folder = temporary.Path() / L"J\u00fcrgen \u03a9 \u65e5\u672c";
    boost::filesystem::create_directories(folder);
    CopyProgram(folder, {});
    const WindowsRun run = Run(L"--silent \"f\u00fcr \u65e5\"", L"step_ms=0", folder);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1603u);
    const std::string log = LogOf(run);
    EXPECT_NE(log.find("]: version=12,10,151,0. command_line=--silent f\xc3\xbcr \xe6\x97\xa5 \r\n"), std::string::npos)
        << log;
    const std::string library = Platform::WideToUtf8((folder / Platform::kKernelLibraryName).wstring());
    EXPECT_NE(log.find("std::exception::what: " + library + "\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("= 126\r\n"), std::string::npos) << log;
    ExpectLogLayout(log, run.processId, 1603);
}

// Started elevated (every run under Wine is) from a folder that others can write, which the
// test names through the program's stand-in for that judgement under Wine, the program loads
// nothing from there: it goes on from a copy of itself and its libraries in the suite's
// clean rooms with the same arguments, ends with the copy's exit code and removes the copy.
TEST_F(WindowsProgram, FromAFolderOthersCanWriteTheRunGoesOnFromACleanRoom)
{
    Testing::TempFolder folder;
    CopyProgram(folder.Path(), BinFolder() / Platform::kKernelLibraryName);
    const std::wstring journal = (folder.Path() / L"journal.txt").wstring();
    WindowsRunOptions options;
    options.environment.emplace_back(L"KORVANE_TEST_OPEN_PROGRAM_FOLDER",
                                     boost::filesystem::path(folder.Path()).make_preferred().wstring());
    const WindowsRun run = Run(L"--silent --no-desktop-shortcut", L"scenario=Update,reboot=1,step_ms=0,journal=" + journal,
                               folder.Path(), options);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 3010u);
    // The copy got the same arguments.
    EXPECT_NE(Testing::ReadFile(journal).find("call SetCreateDesktopShortcut 0\n"), std::string::npos);

    // Two logs: this process's, which tells where the run went on, and the copy's.
    const auto logs = Testing::FilesIn(KorvaneCommon::SuiteFolders::Logs());
    ASSERT_EQ(logs.size(), 2u);
    const std::string mark = "_pid=" + std::to_string(run.processId) + ".txt";
    const bool firstIsMine = logs[0].filename().string().find(mark) != std::string::npos;
    const std::string mine = Testing::ReadFile(logs[firstIsMine ? 0 : 1]);
    const std::string copy = Testing::ReadFile(logs[firstIsMine ? 1 : 0]);
    const std::string rooms = Platform::WideToUtf8(KorvaneCommon::SuiteFolders::CleanRooms().wstring());
    EXPECT_NE(mine.find("]: others can write the program's folder: the run goes on from a clean room. folder="),
              std::string::npos)
        << mine;
    EXPECT_NE(mine.find("]: the run from the clean room ended. clean room=" + rooms + "\\"), std::string::npos) << mine;
    EXPECT_NE(mine.find(". exit code=3010\r\n"), std::string::npos) << mine;
    EXPECT_EQ(mine.find("[error]"), std::string::npos) << mine;
    EXPECT_NE(copy.find("]: exit code=3010\r\n"), std::string::npos) << copy;
    EXPECT_EQ(copy.find("clean room"), std::string::npos) << "the copy went on from a clean room again\n" << copy;

    // Nothing is left of the copy.
    EXPECT_TRUE(boost::filesystem::is_empty(KorvaneCommon::SuiteFolders::CleanRooms()));
}

// A library loaded into the program, built as the window library is and linked the way
// MSVC links (no data imported without dllimport), writes into the program's log with
// the program's level and reaches the kernel through the program's kernel host. It also
// records whether the run is tied to a console. Wine hands a program of the Windows
// subsystem the console of the program that started it, which Windows does not, so here
// the record is only read; that start-up takes no console is read from the code and from
// the import table (program-file.sh).
TEST_F(WindowsProgram, TheWindowLibraryUsesTheProgramsLoggerAndKernelHost)
{
    Testing::TempFolder folder;
    CopyProgram(folder.Path(), BinFolder() / Platform::kKernelLibraryName);
    boost::filesystem::copy_file(Platform::Utf8ToWide(KORVANE_WINDOW_STAND_IN),
                                 folder.Path() / Platform::kWindowLibraryName);
    const WindowsRun run = Run(L"", L"step_ms=0,language=de", folder.Path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    const std::string log = LogOf(run);
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\[info\].*\[KorvaneUpdater\]\[KorvaneRunWindow\]\[\d+\]: )"
                                                  R"(window library stand-in\. language=de\. console=(free|attached|none)\r\n)")))
        << log;
    ExpectLogLayout(log, run.processId, 0);
}

// Log-off, restart and shut-down reach a program of the Windows subsystem only as
// WM_QUERYENDSESSION and WM_ENDSESSION to its top-level windows: the silent run has a
// hidden one, and ends as on a termination request. Wine's wineboot --end-session asks
// the prefix's programs to end the session as Windows does (it needs a display).
TEST_F(WindowsProgram, TheEndOfTheSessionInterruptsTheSilentRun)
{
    if (::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0)
        GTEST_SKIP() << "no X display: Wine makes no windows without one";
    Testing::TempFolder folder;
    const auto journal = folder.Path() / "journal.txt";
    WindowsRunOptions options;
    options.whileRunning = [&](unsigned long processId) {
        WaitForJournal(journal, "event Started");
        const std::vector<HWND> windows = SessionWindowsOf(processId);
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_FALSE(::IsWindowVisible(windows[0]));
        EXPECT_EQ(::GetParent(windows[0]), nullptr);
        RunSystemProgram(L"wineboot.exe --end-session");
    };
    const WindowsRun run =
        Run(L"--silent", L"scenario=Install,step_ms=100,journal=" + journal.wstring(), BinFolder(), options);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1602u);
    const auto lines = LinesOf(journal);
    EXPECT_TRUE(HasLine(lines, "call Interrupt"));
    EXPECT_TRUE(HasLine(lines, "event Interrupted"));
    EXPECT_FALSE(HasLine(lines, "event Complete"));
    const std::string log = LogOf(run);
    EXPECT_NE(log.find("]: termination requested. signal=WM_ENDSESSION\r\n"), std::string::npos) << log;
    ExpectLogLayout(log, run.processId, 1602);
}

// The end of the session during a run shown in a window, windowed and passive (the window
// library's stand-in, since the Windows build has no window, with the program's own end of
// a windowed run). Asked whether the session may end, the program says yes and the run
// goes on; an end that is called off (WM_ENDSESSION with FALSE) returns at once and changes
// nothing; the end itself interrupts the kernel and waits for it to stop before the window
// goes, and the program ends with 1602, the block reason taken back.
TEST_F(WindowsProgram, TheEndOfTheSessionInterruptsARunInTheWindowAndWaitsForIt)
{
    if (::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0)
        GTEST_SKIP() << "no X display: Wine makes no windows without one";
    for (const std::wstring mode : {L"--stand-in-run", L"--stand-in-run --passive"})
    {
        SCOPED_TRACE(Platform::WideToUtf8(mode));
        Clear();
        Testing::TempFolder folder;
        CopyProgram(folder.Path(), BinFolder() / Platform::kKernelLibraryName);
        boost::filesystem::copy_file(Platform::Utf8ToWide(KORVANE_WINDOW_STAND_IN),
                                     folder.Path() / Platform::kWindowLibraryName);
        const auto journal = folder.Path() / "journal.txt";
        WindowsRunOptions options;
        options.whileRunning = [&](unsigned long processId) {
            WaitForJournal(journal, "event Started");
            const std::vector<HWND> windows = SessionWindowsOf(processId);
            ASSERT_EQ(windows.size(), 1u);
            DWORD_PTR answer = 0;
            ASSERT_NE(::SendMessageTimeoutW(windows[0], WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &answer), 0u);
            EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
            // Taken as the end, the message would not return before the program had ended.
            ASSERT_NE(::SendMessageTimeoutW(windows[0], WM_ENDSESSION, FALSE, 0, SMTO_NORMAL, 10000, &answer), 0u);
            EXPECT_FALSE(HasLine(LinesOf(journal), "call Interrupt"));
            RunSystemProgram(L"wineboot.exe --end-session");
        };
        const WindowsRun run = Run(mode, L"scenario=Install,step_ms=100,journal=" + journal.wstring(), folder.Path(),
                                   options);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1602u);
        const auto lines = LinesOf(journal);
        const auto at = [&lines](const std::string& line) {
            return std::find_if(lines.begin(), lines.end(), [&line](std::string each) {
                       if (!each.empty() && each.back() == '\r')
                           each.pop_back();
                       return each == line;
                   }) - lines.begin();
        };
        EXPECT_LT(at("call Interrupt"), at("event Interrupted"));
        EXPECT_LT(at("event Interrupted"), static_cast<std::ptrdiff_t>(lines.size()));
        EXPECT_FALSE(HasLine(lines, "event Complete"));
        const std::string log = LogOf(run);
        EXPECT_NE(log.find("]: termination requested. signal=WM_ENDSESSION\r\n"), std::string::npos) << log;
        // The run was interrupted and waited for before the window went (the journal above),
        // and the reason went with the run.
        EXPECT_NE(log.find("]: the end of the session interrupted the run\r\n"), std::string::npos) << log;
        EXPECT_LT(log.rfind("]: shutdown block reason set\r\n"), log.rfind("]: shutdown block reason taken back\r\n"))
            << log;
        ExpectLogLayout(log, run.processId, 1602);
    }
}

// A kernel that ends the run on the caller's thread inside Start (an error raised before
// Start returns) leaves no shutdown block reason behind, in the silent mode as in a window.
TEST_F(WindowsProgram, ARunThatEndsInsideStartLeavesNoBlockReason)
{
    struct Case
    {
        const wchar_t* arguments;
        unsigned long exitCode;
    };
    for (const Case& c : {Case{L"--silent", 1603u}, Case{L"--stand-in-run", 0u}})
    {
        SCOPED_TRACE(Platform::WideToUtf8(c.arguments));
        Clear();
        Testing::TempFolder folder;
        CopyProgram(folder.Path(), BinFolder() / Platform::kKernelLibraryName);
        boost::filesystem::copy_file(Platform::Utf8ToWide(KORVANE_WINDOW_STAND_IN),
                                     folder.Path() / Platform::kWindowLibraryName);
        const WindowsRun run = Run(c.arguments, L"scenario=Install,step_ms=0,start_error=1", folder.Path());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, c.exitCode);
        const std::string log = LogOf(run);
        const auto set = log.find("]: shutdown block reason set\r\n");
        const auto error = log.find("start failed. error=");
        const auto back = log.rfind("]: shutdown block reason taken back\r\n");
        ASSERT_NE(set, std::string::npos) << log;
        ASSERT_NE(back, std::string::npos) << log;
        EXPECT_LT(set, error) << log;
        EXPECT_LT(error, back) << log;
        EXPECT_LT(log.rfind("]: shutdown block reason set\r\n"), back) << log;
    }
}

// Earlier runs' logs count against the folder's limits: a run makes room for its own by
// deleting the oldest, and leaves files of other names alone.
TEST_F(WindowsProgram, TheLogFolderKeepsItsLimitsAcrossRuns)
{
    const WindowsRun earlier = Run(L"--silent", L"scenario=LatestVersion,step_ms=0");
    ASSERT_TRUE(earlier.finished);
    Clear();
    const auto logs = KorvaneCommon::SuiteFolders::Logs();
    boost::filesystem::create_directories(logs);
    std::vector<std::string> planted;
    for (int i = 0; i < 60; ++i)
    {
        char name[96];
        std::snprintf(name, sizeof name, "2020.01.01_10.00.%02d.000000_korvaneupdater_pid=%lu.txt", i,
                      earlier.processId);
        planted.push_back(name);
        Testing::WriteFile(logs / name, "an earlier run\r\n");
    }
    Testing::WriteFile(logs / "notes.txt", "kept\r\n");

    const WindowsRun run = Run(L"--silent", L"scenario=LatestVersion,step_ms=0");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    // Fifty log files at most, this run's among them; the oldest went first.
    EXPECT_FALSE(boost::filesystem::exists(logs / planted[10]));
    EXPECT_TRUE(boost::filesystem::exists(logs / planted.back()));
    EXPECT_TRUE(boost::filesystem::exists(logs / "notes.txt"));
    EXPECT_LE(Testing::FilesIn(logs).size(), 51u);
    const std::string own = "_korvaneupdater_pid=" + std::to_string(run.processId) + ".txt";
    const auto files = Testing::FilesIn(logs);
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&own](const boost::filesystem::path& file) {
        return file.filename().string().find(own) != std::string::npos;
    }));
}

// The program starts from a download folder, where anything may lie beside it: libraries
// planted there under the names of system libraries that it, the kernel or the system's
// own libraries load at run time are never loaded. (Wine prefers its built-in system
// libraries to any file of the same name, so this guards only against the program loading
// them itself; the search order is set for Windows, docs/windows.md.)
TEST_F(WindowsProgram, LibrariesPlantedBesideTheProgramAreNotLoaded)
{
    Testing::TempFolder folder;
    CopyProgram(folder.Path(), BinFolder() / Platform::kKernelLibraryName);
    const std::vector<std::wstring> names = {L"version.dll", L"uxtheme.dll", L"cryptbase.dll", L"profapi.dll",
                                             L"dbghelp.dll", L"winmm.dll", L"mswsock.dll", L"bcrypt.dll"};
    for (const std::wstring& name : names)
        boost::filesystem::copy_file(Platform::Utf8ToWide(KORVANE_PLANTED_LIBRARY), folder.Path() / name);
    const WindowsRun run = Run(L"--silent", L"scenario=Install,step_ms=0", folder.Path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    for (const std::wstring& name : names)
        EXPECT_FALSE(boost::filesystem::exists(folder.Path() / (name + L".loaded"))) << Platform::WideToUtf8(name);
}

