/*
 * Checks the conversion of Unix seconds and nanoseconds into FileTime counts of 100-nanosecond
 * ticks from 1601, and GetFileTimes on real files and folders. The conversion table runs edge
 * values through UnixTimeToFileTime and expects the output to be left alone on failure. The file
 * tests compare creation and last-write times against the real-time clock, and use statx to learn
 * whether the file system records a birth time at all.
 */
#include "platform/FileTime.h"
#include "platform/LastError.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <limits>

using namespace Platform;

namespace
{
// Reads the real-time clock and converts it with the function under test, so the bounds below
// compare like with like; a failed conversion would leave 0.
FileTime Now()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    FileTime fileTime = 0;
    UnixTimeToFileTime(now.tv_sec, static_cast<std::uint32_t>(now.tv_nsec), fileTime);
    return fileTime;
}

bool RecordsBirthTime(const boost::filesystem::path& path)
{
    struct statx status{};
    // A zero result alone is not enough: stx_mask says whether the file system actually filled in
    // the birth time.
    return ::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &status) == 0 && (status.stx_mask & STATX_BTIME) != 0;
}

// One second in FileTime units: 10,000,000 ticks of 100 ns.
constexpr FileTime kSecond = 10000000;
}

TEST(FileTime, UnixTimesCountFrom1601)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Worked rows: 0 s gives 11644473600 × 10^7 = 116444736000000000; 999999999 ns truncates to
    // 9999999 ticks; 99 ns truncates to 0, so the first second of 1601 still maps to 0; the
    // largest accepted pair gives (1833029933770 + 11644473600) × 10^7 + 9551615, the FileTime
    // maximum.
    struct Case
    {
        std::int64_t seconds;
        std::uint32_t nanoseconds;
        bool valid;
        FileTime fileTime;
    } cases[] = {
        {0, 0, true, 116444736000000000ULL},
        {1559520000, 0, true, 132039936000000000ULL}, // 2019-06-03
        {1, 999999999, true, 116444736019999999ULL},
        {-11644473600, 0, true, 0},
        {-11644473600, 99, true, 0},
        {-11644473601, 999999999, false, 0},
        {0, 1000000000, false, 0},
        {1833029933770LL, 955161500, true, std::numeric_limits<FileTime>::max()},
        {1833029933771LL, 0, false, 0},
        {kMax, 0, false, 0},
        {kMax - 11644473600, 0, false, 0},
        {kMax - 11644473599, 0, false, 0}, // the first second whose sum overflows
        {std::numeric_limits<std::int64_t>::min(), 0, false, 0},
    };
    for (const Case& c : cases)
    {
        // 7 is a sentinel: a rejected input must leave the output untouched.
        FileTime fileTime = 7;
        EXPECT_EQ(UnixTimeToFileTime(c.seconds, c.nanoseconds, fileTime), c.valid) << c.seconds;
        EXPECT_EQ(fileTime, c.valid ? c.fileTime : 7) << c.seconds;
    }
}

TEST(FileTime, CreationIsTheBirthNotTheLastChange)
{
    Testing::TempFolder folder;
    const auto file = folder.Path() / "FirstRun";
    const FileTime before = Now();
    Testing::WriteFile(file, "");
    const FileTime after = Now();

    FileTimes created;
    ASSERT_TRUE(GetFileTimes(file.wstring(), created));
    EXPECT_EQ(GetLastError(), kErrorSuccess);
    // The file system's clock may lag the real-time clock by a tick.
    EXPECT_GE(created.creation, before - kSecond);
    EXPECT_LE(created.creation, after + kSecond);

    // Changed again until the file system's clock, which ticks every few milliseconds, has
    // moved on.
    FileTimes changed;
    // The 10-second deadline ends the loop if the clock never advances, so the EXPECT below
    // reports the failure instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do
    {
        Testing::WriteFile(file, "changed");
        // chmod changes the status change time, on top of the last-write time the write changes.
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        ASSERT_TRUE(GetFileTimes(file.wstring(), changed));
    } while (changed.lastWrite <= created.lastWrite && std::chrono::steady_clock::now() < deadline);
    EXPECT_GT(changed.lastWrite, created.lastWrite);
    // Where no birth time is kept, creation is expected to move on with the change, so it must
    // follow a time that the write or chmod updates.
    if (RecordsBirthTime(file))
        EXPECT_EQ(changed.creation, created.creation);
    else
        EXPECT_GT(changed.creation, created.creation);
}

TEST(FileTime, OpensFoldersButNotMissingFiles)
{
    Testing::TempFolder folder;
    FileTimes times;
    EXPECT_TRUE(GetFileTimes(folder.Path().wstring(), times));
    EXPECT_NE(times.creation, 0u);

    FileTimes untouched;
    untouched.creation = 1;
    // Both a missing leaf and a path through a missing folder must report file-not-found and leave
    // the output as it was.
    for (const auto& missing : {folder.Path() / "absent", folder.Path() / "absent" / "FirstRun"})
    {
        EXPECT_FALSE(GetFileTimes(missing.wstring(), untouched));
        EXPECT_EQ(GetLastError(), kErrorFileNotFound);
        EXPECT_EQ(untouched.creation, 1u);
    }
}
