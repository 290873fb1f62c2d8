/*
 * Tests the system helper against the fixture's fake opener and fake systemctl. Execute must hand
 * only web addresses to the opener, unchanged, and open nothing in an unattended run or without a
 * display, logging why. Reboot asks systemctl for a reboot, and a failing systemctl is logged, not
 * thrown. The desktop path is derived from HOME.
 */
#include "support/EventWait.h"
#include "qt/KernelFixture.h"
#include "ui/SystemHelper.h"
#include "common/ProcessHelper.h"
#include "support/ScopedEnvironment.h"

#include <boost/process/search_path.hpp>

#include <algorithm>

class SystemHelperTest : public Testing::KernelFixture
{
protected:
    void SetUp() override
    {
        // Fails setup unless systemctl on the search path is the fake one.
        Configure("step_ms=0");
        // Never let a test reach the real service manager.
        ASSERT_EQ(boost::process::search_path("systemctl").string(), std::string(KORVANE_FAKE_BIN) + "/systemctl");
    }
};

// Refused are non-web schemes, plain paths, a UNC path that ends in "http:", an address with a
// leading space and the empty string.
TEST_F(SystemHelperTest, ExecuteOpensWebAddressesOnlyAndHandsThemOverUnchanged)
{
    QtCommon::SystemHelper helper;
    // What the page could name besides a web page: a file, a program, a script, another
    // scheme, a path that looks like an address, nothing at all.
    const char* const refused[] = {
        "file:///etc/passwd", "/tmp/a file & more; $(rm -rf /)", "cmd.exe", "C:\\Windows\\System32\\cmd.exe",
        "javascript:alert(1)", "ms-settings:", "\\\\server\\share\\http:", " https://example.com/", "",
    };
    for (const char* target : refused)
        helper.Execute(QString::fromUtf8(target));
    // Shell characters in an address must reach the opener as they are.
    helper.Execute(QStringLiteral("https://example.com/?a=1&b=2 $(x)"));
    // An uppercase scheme is accepted too.
    helper.Execute(QStringLiteral("HTTP://example.com/"));
    // Waits until two targets are recorded, the number of addresses accepted.
    ASSERT_TRUE(Testing::WaitUntil([&] {
        const std::string opened = OpenedTargets();
        return std::count(opened.begin(), opened.end(), '\n') == 2;
    }));
    // The refused ones were never started, so only the two addresses can be there; each
    // opener runs on its own, so they may record in either order.
    const std::string opened = OpenedTargets();
    EXPECT_TRUE(opened == "https://example.com/?a=1&b=2 $(x)\nHTTP://example.com/\n" ||
                opened == "HTTP://example.com/\nhttps://example.com/?a=1&b=2 $(x)\n")
        << opened;
    // A refused target is logged with its reason.
    EXPECT_NE(LogText().find("]: not opened: not a web address. target=file:///etc/passwd\n"), std::string::npos)
        << LogText();
}

TEST_F(SystemHelperTest, AnUnattendedRunOrOneWithoutADesktopOpensNothing)
{
    QtCommon::SystemHelper helper;
    // The flag is cleared right after, so only this call runs unattended.
    ProcessHelper::Process::SetUnattendedRun(true);
    helper.Execute(QStringLiteral("https://example.com/unattended"));
    ProcessHelper::Process::SetUnattendedRun(false);
    {
        // The variables are restored when this scope ends, so the call after it sees a display
        // again.
        Testing::ScopedEnvironment noDisplay;
        noDisplay.Unset("DISPLAY").Unset("WAYLAND_DISPLAY").Unset("QT_QPA_PLATFORM");
        helper.Execute(QStringLiteral("https://example.com/no-desktop"));
    }
    helper.Execute(QStringLiteral("https://example.com/attended"));
    ASSERT_TRUE(Testing::WaitUntil([&] { return !OpenedTargets().empty(); }));
    // Of the three calls, only the attended one with a desktop opened anything.
    EXPECT_EQ(OpenedTargets(), "https://example.com/attended\n");
    const std::string log = LogText();
    // The two refusals are logged at info level.
    EXPECT_NE(log.find("[info]"), std::string::npos) << log;
    EXPECT_NE(log.find("]: not opened in an unattended run. target=https://example.com/unattended\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("]: not opened: no interactive desktop. target=https://example.com/no-desktop\n"), std::string::npos)
        << log;
}

TEST_F(SystemHelperTest, RebootAsksTheServiceManager)
{
    QtCommon::SystemHelper helper;
    helper.Reboot();
    EXPECT_EQ(SystemctlRequests(), "reboot\n");
    EXPECT_EQ(LogText().find("[error]"), std::string::npos);
}

TEST_F(SystemHelperTest, ARefusedRebootIsLoggedAndTheProgramGoesOn)
{
    // The fake systemctl then exits with status 1, which Reboot must log as an error and not
    // throw.
    environment_.Set("KORVANE_FAKE_SYSTEMCTL_STATUS", "1");
    QtCommon::SystemHelper helper;
    EXPECT_NO_THROW(helper.Reboot());
    const std::string log = LogText();
    EXPECT_NE(log.find("[error]"), std::string::npos);
    EXPECT_NE(log.find("std::exception::what: ExitWindowsEx() failed.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[ExceptionHelper::TagError*] = "), std::string::npos) << log;
}

TEST_F(SystemHelperTest, DesktopPathFromTheHomeFolder)
{
    QtCommon::SystemHelper helper;
    // The desktop path is HOME's folder joined with Desktop.
    EXPECT_EQ(helper.GetDesktopPath().toStdString(), (home_.Path() / "Desktop").string());
    environment_.Unset("HOME");
    // With HOME unset the path is empty, and no error is logged.
    EXPECT_EQ(helper.GetDesktopPath(), QString());
    EXPECT_EQ(LogText().find("[error]"), std::string::npos);
}
