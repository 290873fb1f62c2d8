/*
 * Checks the command-line parsing: HasSilentSwitch and CommandLineText over a C-style argc and
 * argv, and ReadRunOptions over wide strings, whose RunOptions result holds each switch's value
 * and a list of error messages. The Arguments helper builds an argv that points into its own
 * strings. Read puts a program name in front, because the first element is never read as a switch.
 * The cases pin exact, case-sensitive matching, let unknown switches through without an error, and
 * check that a malformed switch gives one error and leaves its field at the default.
 */
#include "app/ProgramArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KorvaneUpdater;

namespace
{
// Owns the strings and an argv-style array of pointers into their buffers, ending in a null
// pointer as argv does; the pointers stay valid only while strings is not resized.
struct Arguments
{
    explicit Arguments(std::vector<std::string> values) : strings(std::move(values))
    {
        for (auto& s : strings)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
    // Leaves out the trailing null pointer, as argc does: {"korvaneupdater", "--silent"} gives 2.
    int Count() const { return static_cast<int>(strings.size()); }
    char** Values() { return pointers.data(); }

    std::vector<std::string> strings;
    std::vector<char*> pointers;
};
}

TEST(ProgramArguments, SilentSwitchMustMatchExactly)
{
    struct Case
    {
        std::vector<std::string> arguments;
        bool silent;
    } cases[] = {
        {{"korvaneupdater"}, false},
        {{"korvaneupdater", "--silent"}, true},
        {{"korvaneupdater", "a", "--silent", "b"}, true},
        {{"korvaneupdater", "--silent", "--silent"}, true},
        {{"--silent"}, true},
        {{"korvaneupdater", "--SILENT"}, false},
        {{"korvaneupdater", "--silent=1"}, false},
        {{"korvaneupdater", "x--silent"}, false},
        {{"korvaneupdater", "/silent"}, false},
        {{"korvaneupdater", "--silen"}, false},
    };
    for (const Case& c : cases)
    {
        Arguments arguments(c.arguments);
        // All cases share one test, so printing the case's arguments names the row that failed.
        EXPECT_EQ(HasSilentSwitch(arguments.Count(), arguments.Values()), c.silent) << testing::PrintToString(c.arguments);
    }
}

TEST(ProgramArguments, CommandLineTextEndsEachArgumentWithABlank)
{
    Arguments none({"korvaneupdater"});
    EXPECT_EQ(CommandLineText(none.Count(), none.Values()), "");
    Arguments some({"korvaneupdater", "--silent", "two words"});
    // Each argument after the program name is followed by one blank, and none is quoted, so "two
    // words" keeps its inner space.
    EXPECT_EQ(CommandLineText(some.Count(), some.Values()), "--silent two words ");
}

namespace
{
#ifdef _WIN32
// An absolute folder with a space and a non-ASCII letter, to show that the value comes through
// unchanged as wide text.
const std::wstring kFolder = L"D:\\Apps\\Korvane \u00e4";
// Has no drive and no leading separator, so it is not absolute on either platform.
const std::wstring kRelative = L"Apps\\Korvane";
#else
const std::wstring kFolder = L"/srv/Korvane \u00e4";
const std::wstring kRelative = L"srv/Korvane";
#endif

RunOptions Read(std::vector<std::wstring> arguments)
{
    arguments.insert(arguments.begin(), L"korvaneupdater");
    return ReadRunOptions(arguments);
}
}

TEST(RunOptions, EachSwitchAndItsExactForm)
{
    EXPECT_FALSE(Read({}).passive);
    EXPECT_TRUE(Read({}).desktopShortcut);
    EXPECT_FALSE(Read({}).installDirectory);

    // The log value keeps its second equals sign, so only the first one splits the switch from its
    // value; --vendor-switch and /S are unknown and add no error.
    const RunOptions all = Read({L"--passive", L"--install-dir=" + kFolder, L"--no-desktop-shortcut", L"--language=ja",
                                 L"--log=run=1.log", L"--vendor-switch", L"/S"});
    EXPECT_TRUE(all.passive);
    EXPECT_FALSE(all.help);
    ASSERT_TRUE(all.installDirectory);
    EXPECT_EQ(all.installDirectory->wstring(), kFolder);
    EXPECT_FALSE(all.desktopShortcut);
    EXPECT_EQ(all.language, 13u);
    ASSERT_TRUE(all.logFile);
    EXPECT_EQ(all.logFile->wstring(), L"run=1.log"); // a relative file is the caller's
    EXPECT_TRUE(all.errors.empty()) << "arguments the program does not know are the kernel's";

    for (const wchar_t* help : {L"--help", L"-h", L"/?"})
        EXPECT_TRUE(Read({help}).help) << help;
    // Exact and case-sensitive, like --silent; the program path is not a switch.
    for (const wchar_t* other : {L"--PASSIVE", L"-passive", L"--passive ", L"/passive", L"--Help", L"-H", L"--no-desktop-shortcuts"})
    {
        const RunOptions options = Read({other});
        EXPECT_FALSE(options.passive || options.help || !options.desktopShortcut) << other;
        EXPECT_TRUE(options.errors.empty()) << other;
    }
    // Called without Read, the first element is taken as the program path, so this --passive is
    // never examined.
    EXPECT_FALSE(ReadRunOptions({L"--passive"}).passive);
    // The language code in any case; the later of two switches counts.
    EXPECT_EQ(Read({L"--language=DE"}).language, 1u);
    EXPECT_EQ(Read({L"--language=de", L"--language=pt"}).language, 9u);
}

TEST(RunOptions, AMalformedSwitchIsAnErrorAndLeftOut)
{
    struct Case
    {
        std::wstring argument;
        std::wstring error;
    } cases[] = {
        {L"--install-dir=", L"the folder is empty; the default folder is used"},
        {L"--install-dir=" + kRelative, L"the folder is not an absolute path"},
        // A backslash before the closing quotation mark keeps the mark in the argument.
        {L"--install-dir=" + kFolder + L"\"", L"the folder has a quotation mark in it"},
        {L"--install-dir=" + kFolder + L"\n", L"the folder has a control character in it"},
        {L"--install-dir", L"the value is missing (--install-dir=...); the switch is left out"},
        {L"--language=xx", L"the language is none of en, de, fr, es, it, ru, pl, pt, nl, ja; the language is not changed"},
        // A language of the program's table that the page does not offer.
        {L"--language=ch", L"the language is none of"},
        {L"--language=", L"the language is none of"},
        {L"--log=", L"the file is empty; no other log file is written"},
        {L"--log", L"the value is missing (--log=...)"},
        {L"--passive=1", L"the switch takes no value"},
        {L"--no-desktop-shortcut=true", L"the switch takes no value"},
    };
    for (const Case& c : cases)
    {
        const RunOptions options = Read({c.argument});
        ASSERT_EQ(options.errors.size(), 1u) << testing::PrintToString(c.argument);
        // rfind from position 0 can only match at the start, so this checks that the message
        // begins with the prefix.
        EXPECT_EQ(options.errors[0].rfind(L"malformed switch. argument=" + c.argument + L". ", 0), 0u)
            << testing::PrintToString(options.errors[0]);
        EXPECT_NE(options.errors[0].find(c.error), std::wstring::npos) << testing::PrintToString(options.errors[0]);
        // A malformed switch sets nothing: every optional field stays empty, and the shortcut
        // stays at its default of true.
        EXPECT_FALSE(options.installDirectory || options.language || options.logFile || options.passive);
        EXPECT_TRUE(options.desktopShortcut);
    }
    // A malformed switch leaves a well-formed one before it alone.
    EXPECT_EQ(Read({L"--install-dir=" + kFolder, L"--install-dir="}).installDirectory->wstring(), kFolder);
}
