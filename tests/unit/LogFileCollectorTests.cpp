/*
 * Checks LogFileCollector, which has the interface of a Boost.Log file collector. It recognises
 * this program's log names by time stamp, program stem and process id, and keeps the folder within
 * a byte limit and a file count. ProcessIdOf parses a name. scan_for_files counts the earlier
 * runs' files and can trim at start. store_file adds this run's finished file and deletes the
 * oldest files of ended runs until the limits hold. The tests expect files of running processes,
 * other programs and unrelated names to stay in place.
 */
#include "common/LogFileCollector.h"
#include "platform/TextConversion.h"
#include "support/Processes.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

#include <cstdint>

using Log::LogFileCollector;
namespace fs = boost::filesystem;

namespace
{
// The single-digit time argument ends the date part, so names sort in the order of that digit,
// oldest first; the pid follows "pid=".
std::string LogName(const std::string& time, const std::string& stem, unsigned long pid)
{
    return "2026.01.0" + time + "_10.00.00.000000_" + stem + "_pid=" + std::to_string(pid) + ".txt";
}

using Testing::EndedProcessId;
using Testing::RunningProcess;

// The stem of a running process's program, as log names carry it.
const std::string kRunningStem = Platform::WideToUtf8(RunningProcess::Stem());
}

TEST(LogFileCollector, RecognisesOnlyThisProgramsLogNames)
{
    struct Case
    {
        std::string name;
        unsigned long pid;
    } cases[] = {
        {"2019.06.03_14.07.52.123456_korvaneupdater_pid=4711.txt", 4711},
        {"2019.06.03_14.07.52.123456_korvaneupdater_pid=4711.log", 0},
        {"2019.06.03_14.07.52.123456_otherprogram_pid=4711.txt", 0},
        {"2019.06.03_14.07.52.12345_korvaneupdater_pid=4711.txt", 0},
        {"2019.06.03_14.07.52.123456_korvaneupdater_pid=.txt", 0},
        {"2019.06.03_14.07.52.123456_korvaneupdater_pid=47a1.txt", 0},
        {"2019.06.03_14.07.52.123456_korvaneupdater_pid=12345678901.txt", 0},
        {"notes.txt", 0},
        {"x019.06.03_14.07.52.123456_korvaneupdater_pid=4711.txt", 0},
    };
    // Any mismatch gives 0: a .log extension, another stem, five fraction digits instead of six, a
    // pid that is empty, non-numeric or eleven digits long, or a name that does not start with a
    // digit.
    for (const Case& c : cases)
        EXPECT_EQ(LogFileCollector::ProcessIdOf(c.name, "korvaneupdater"), c.pid) << c.name;
}

TEST(LogFileCollector, LimitsTheFilesOfAllRunsButSparesRunningOnesAndStrangers)
{
    Testing::TempFolder folder;
    RunningProcess running;
    const unsigned long ended = EndedProcessId();
    const unsigned long endedToo = EndedProcessId();
    // Passed as this run's own id; no file carries it until the test writes one.
    const unsigned long self = 999999;
    const std::string stem = kRunningStem;

    const std::string old1 = LogName("1", stem, ended), old2 = LogName("2", stem, endedToo);
    const std::string live = LogName("3", stem, running.Id());
    const std::string stranger = LogName("1", "otherprogram", ended);
    for (const auto& name : {old1, old2, live, stranger, std::string("notes.txt")})
        Testing::WriteFile(folder.Path() / name, std::string(400, 'x'));

    // The limits are 1000 bytes in all and 50 files. The scan counts only old1 and old2, the files
    // of this stem from ended runs.
    LogFileCollector collector(folder.Path(), RunningProcess::Stem(), self, 1000, 50);
    EXPECT_EQ(collector.scan_for_files(boost::log::sinks::file::scan_matching), 2u);

    // This run's finished file: 400 + 400 + 400 > 1000, so the oldest earlier run goes.
    const std::string mine = LogName("4", stem, self);
    Testing::WriteFile(folder.Path() / mine, std::string(400, 'x'));
    // The running process's 400 bytes are left out of the sum, which is why only old1 has to go.
    collector.store_file(folder.Path() / mine);

    EXPECT_FALSE(fs::exists(folder.Path() / old1));
    EXPECT_TRUE(fs::exists(folder.Path() / old2));
    EXPECT_TRUE(fs::exists(folder.Path() / mine));
    EXPECT_TRUE(fs::exists(folder.Path() / live));
    EXPECT_TRUE(fs::exists(folder.Path() / stranger));
    EXPECT_TRUE(fs::exists(folder.Path() / "notes.txt"));
}

TEST(LogFileCollector, KeepsNoMoreThanTheFileCountLimit)
{
    Testing::TempFolder folder;
    const unsigned long ended = EndedProcessId();
    for (int i = 1; i <= 6; ++i)
        Testing::WriteFile(folder.Path() / LogName(std::to_string(i), "prog", ended), "x");

    // The size limit is 1 MiB, far above these one-byte files, so only the count of 3 matters
    // here.
    LogFileCollector collector(folder.Path(), L"prog", 999999, 1 << 20, 3);
    EXPECT_EQ(collector.scan_for_files(boost::log::sinks::file::scan_matching), 6u);
    const std::string mine = LogName("7", "prog", 999999);
    Testing::WriteFile(folder.Path() / mine, "x");
    // Six ended files plus this run's make seven, yet only the newest ended file and this run's
    // remain.
    collector.store_file(folder.Path() / mine);

    // The file this run opens next is the third.
    const auto left = Testing::FilesIn(folder.Path());
    ASSERT_EQ(left.size(), 2u);
    // The listing is indexed in name order, which LogName makes age order.
    EXPECT_EQ(left[0].filename().string(), LogName("6", "prog", ended));
    EXPECT_EQ(left[1].filename().string(), mine);
}

TEST(LogFileCollector, MakesRoomAtStartCountingTheFilesOfRunsStillGoing)
{
    Testing::TempFolder folder;
    RunningProcess running;
    const unsigned long ended = EndedProcessId();
    for (int i = 1; i <= 4; ++i)
        Testing::WriteFile(folder.Path() / LogName(std::to_string(i), kRunningStem, ended), std::string(100, 'x'));
    const std::string live = LogName("5", kRunningStem, running.Id());
    Testing::WriteFile(folder.Path() / live, "x");

    // Four files at most: the running one, this run's next one and two old ones.
    LogFileCollector collector(folder.Path(), RunningProcess::Stem(), 999999, 1 << 20, 4);
    // The scan alone trims: files 1 and 2 go, leaving 3, 4 and the running process's file.
    collector.scan_for_files(boost::log::sinks::file::scan_matching);

    const auto left = Testing::FilesIn(folder.Path());
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].filename().string(), LogName("3", kRunningStem, ended));
    EXPECT_EQ(left[2].filename().string(), live);
}

TEST(LogFileCollector, AMissingFolderIsNoError)
{
    Testing::TempFolder folder;
    // A folder that does not exist scans as empty instead of throwing.
    LogFileCollector collector(folder.Path() / "absent", L"prog", 1, 1000, 50);
    EXPECT_EQ(collector.scan_for_files(boost::log::sinks::file::scan_matching), 0u);
}
