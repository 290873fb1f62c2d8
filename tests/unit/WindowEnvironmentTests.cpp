#include "app/WindowEnvironment.h"
#include "platform/Environment.h"
#include "platform/LastError.h"
#include "platform/TextConversion.h"
#include "support/ScopedEnvironment.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace KorvaneUpdater;

TEST(WindowEnvironment, TheElevatedWindowTakesNoSteeringVariableAndNoSwitch)
{
    // The ways in that a debugging port, a renderer or plug-ins of someone else's choosing
    // take; each must be on the list, and each listed one must be gone.
    const std::vector<std::wstring> required = {L"QTWEBENGINE_REMOTE_DEBUGGING", L"QTWEBENGINE_CHROMIUM_FLAGS",
                                                L"QTWEBENGINEPROCESS_PATH", L"QT_PLUGIN_PATH",
                                                L"QT_QPA_PLATFORM_PLUGIN_PATH"};
    const auto& listed = WindowEnvironment::SteeringVariables();
    for (const std::wstring& name : required)
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << Platform::WideToUtf8(name);

    Testing::ScopedEnvironment environment;
    for (const wchar_t* name : listed)
        environment.Set(Platform::WideToUtf8(name), "127.0.0.1:9222");
    environment.Set("KORVANE_LOG_LEVEL", "Debug");

    std::string program = "korvaneupdater", port = "--remote-debugging-port=9222", plugins = "-platformpluginpath",
                folder = "C:\\planted", silent = "--passive";
    char* argv[] = {&program[0], &port[0], &plugins[0], &folder[0], &silent[0], nullptr};
    int argc = 5;
    std::vector<char*> kept;
    char** const qt = WindowEnvironment::Detail::RemoveSteering(argc, argv, kept);

    ASSERT_EQ(argc, 1);
    EXPECT_STREQ(qt[0], "korvaneupdater");
    EXPECT_EQ(qt[1], nullptr);
    for (const wchar_t* name : listed)
    {
        const std::string text = Platform::WideToUtf8(name);
        // Gone from the run-time's copy (which Qt reads) and from the system's.
        EXPECT_EQ(std::getenv(text.c_str()), nullptr) << text;
        std::wstring value;
        EXPECT_EQ(Platform::ReadEnvironmentVariable(name, value), 0u) << text;
        EXPECT_EQ(Platform::GetLastError(), Platform::kErrorEnvVarNotFound) << text;
    }
    // Only those.
    std::wstring level;
    EXPECT_GT(Platform::ReadEnvironmentVariable(L"KORVANE_LOG_LEVEL", level), 0u);
}

#ifdef KORVANE_SOURCE_DIR // the documentation is read where the sources are (not under Wine)
// The Windows notes name the variables an elevated window drops: each of them, no other.
TEST(WindowEnvironment, TheWindowsNotesNameTheSteeringVariables)
{
    const std::string notes = Testing::ReadFile(KORVANE_SOURCE_DIR "/docs/windows.md");
    std::smatch sentence;
    ASSERT_TRUE(std::regex_search(notes, sentence, std::regex(R"(an elevated run on Windows\s+removes ([^.]*) from both)")));
    std::set<std::string> named;
    const std::string list = sentence[1].str();
    const std::regex name(R"(`(\w+)`)");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), name); it != std::sregex_iterator(); ++it)
        named.insert((*it)[1].str());
    std::set<std::string> listed;
    for (const wchar_t* variable : WindowEnvironment::SteeringVariables())
        listed.insert(Platform::WideToUtf8(variable));
    EXPECT_EQ(named, listed);
}
#endif
