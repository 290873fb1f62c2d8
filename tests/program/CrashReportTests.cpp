#include "support/ProgramSandbox.h"
#include "support/TextFile.h"

#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

#include <signal.h>

using Testing::ProgramSandbox;

TEST(CrashReport, TwoThreadsCrashingAtOnceWriteOneReport)
{
    // A stack overflow is reported from the thread's alternate signal stack.
    for (const std::string kind : {"null", "null", "null", "overflow"})
    {
        SCOPED_TRACE(kind);
        ProgramSandbox sandbox;
        const auto result = sandbox.Run({"--silent"}, "crash=2,step_ms=0,crash_kind=" + kind);
        ASSERT_FALSE(result.exited);
        EXPECT_EQ(result.signal, SIGSEGV);
        const auto reports = Testing::FilesIn(sandbox.CrashesFolder());
        ASSERT_EQ(reports.size(), 1u);
        const std::string report = Testing::ReadFile(reports[0]);
        EXPECT_NE(report.find("application=korvane antivirus updater\n"), std::string::npos) << report;
        EXPECT_NE(report.find("signal=11 (SIGSEGV)\n"), std::string::npos) << report;
        EXPECT_NE(report.find("address=0x"), std::string::npos) << report;
        EXPECT_NE(report.find("backtrace:\n"), std::string::npos) << report;
    }
}

TEST(CrashReport, WithoutTheLibraryTheProcessJustEnds)
{
    ProgramSandbox sandbox(ProgramSandbox::Layout{true, true, false});
    const auto result = sandbox.Run({"--silent"}, "crash=1,step_ms=0");
    ASSERT_FALSE(result.exited);
    EXPECT_EQ(result.signal, SIGSEGV);
    EXPECT_FALSE(boost::filesystem::exists(sandbox.CrashesFolder()));
}

// A crash reporter that crashes while it reports (a fault, an abort()): nothing more is
// reported and the process ends at once, as the kernel thread's crash ends it, rather than
// waiting for good behind its own report.
TEST(CrashReport, ACrashInTheCrashReporterEndsTheProcessAsTheFirstCrash)
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reports the reporter's own fault itself";
#endif
    for (const char* library : {KORVANE_FAULTING_CRASH_HANDLER, KORVANE_ABORTING_CRASH_HANDLER})
    {
        SCOPED_TRACE(library);
        ProgramSandbox sandbox(ProgramSandbox::Layout{true, true, false});
        boost::filesystem::copy_file(library, sandbox.ProgramFolder() / "KorvaneCrashHandler.so");
        const auto result = sandbox.Run({"--silent"}, "crash=1,step_ms=0");
        ASSERT_FALSE(result.exited);
        // Not killed by the run's time limit (SIGKILL): ended by the first crash's signal.
        EXPECT_EQ(result.signal, SIGSEGV);
    }
}

// A crash reporter that never returns (it waits for a lock the crash left taken) is left
// behind after its time limit: the process ends as the kernel thread's crash ends it,
// instead of keeping whoever waits for it waiting for good.
TEST(SlowCrashReport, AReporterThatNeverReturnsIsLeftBehindAfterItsTimeLimit)
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reports the kernel thread's fault itself";
#endif
    ProgramSandbox sandbox(ProgramSandbox::Layout{true, true, false});
    boost::filesystem::copy_file(KORVANE_HANGING_CRASH_HANDLER, sandbox.ProgramFolder() / "KorvaneCrashHandler.so");
    const auto result = sandbox.Run({"--silent"}, "crash=1,step_ms=0");
    ASSERT_FALSE(result.exited);
    // Not killed by the run's time limit (SIGKILL), which is longer than the reporter's.
    EXPECT_EQ(result.signal, SIGSEGV);
}
