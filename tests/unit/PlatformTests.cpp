/*
 * Exercises the platform layer that gives the program Windows-shaped services on a POSIX system.
 * It covers folder lookup from HOME and the XDG variables, library loading that reports Windows
 * error codes, module paths, Windows-style command-line quoting, environment reads, and UTF-8 and
 * file-name conversions. It also covers HeldFolder and AppendFile, which reach files only through
 * the folder first held and refuse links. Failing calls are checked by their return value and then
 * by GetLastError, so each error check must directly follow the call it belongs to.
 */
#include "platform/AppendFile.h"
#include "platform/CommandLine.h"
#include "platform/DynamicLibrary.h"
#include "platform/Environment.h"
#include "platform/HeldFolder.h"
#include "platform/LastError.h"
#include "platform/ModulePath.h"
#include "platform/SpecialFolder.h"
#include "platform/TextConversion.h"
#include "support/Fifo.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <locale>
#include <memory>

using namespace Platform;

TEST(SpecialFolder, MapsFoldersFromTheEnvironment)
{
    // The rows show that a trailing slash is dropped from HOME and XDG_CONFIG_HOME, and that a
    // relative XDG_DATA_HOME is ignored in favour of HOME. Program files is /opt with no variable
    // at all, while an unset or empty HOME, or a number with no mapping, fails.
    struct Case
    {
        int csidl;
        const char* home;
        const char* dataHome;
        const char* configHome;
        Result result;
        const wchar_t* path;
    } cases[] = {
        {kCsidlCommonAppData, "/home/u", nullptr, nullptr, kResultOk, L"/home/u/.local/share"},
        {kCsidlCommonAppData, "/home/u", "/data", nullptr, kResultOk, L"/data"},
        {kCsidlCommonAppData, "/home/u", "relative", nullptr, kResultOk, L"/home/u/.local/share"},
        {kCsidlAppData, "/home/u/", nullptr, nullptr, kResultOk, L"/home/u/.config"},
        {kCsidlAppData, "/home/u", nullptr, "/cfg/", kResultOk, L"/cfg"},
        {kCsidlDesktopDirectory, "/home/u", nullptr, nullptr, kResultOk, L"/home/u/Desktop"},
        {kCsidlProgramFiles, nullptr, nullptr, nullptr, kResultOk, L"/opt"},
        {kCsidlCommonAppData, nullptr, nullptr, nullptr, kResultFail, L""},
        {kCsidlDesktopDirectory, "", nullptr, nullptr, kResultFail, L""},
        {0x05, "/home/u", nullptr, nullptr, kResultFail, L""},
        {-1, "/home/u", nullptr, nullptr, kResultFail, L""},
        // Bytes that are not UTF-8 are kept, each as its own escape.
        {kCsidlCommonAppData, "/home/\xff\xc3", nullptr, nullptr, kResultOk, L"/home/\xdcff\xdcc3/.local/share"},
        {kCsidlAppData, "/home/u", nullptr, "/cfg/caf\xe9", kResultOk, L"/cfg/caf\xdce9"},
    };
    for (const Case& c : cases)
    {
        Testing::ScopedEnvironment environment;
        // Each case sets or unsets all three variables, so nothing from the runner's environment
        // or an earlier case reaches it.
        c.home ? environment.Set("HOME", c.home) : environment.Unset("HOME");
        c.dataHome ? environment.Set("XDG_DATA_HOME", c.dataHome) : environment.Unset("XDG_DATA_HOME");
        c.configHome ? environment.Set("XDG_CONFIG_HOME", c.configHome) : environment.Unset("XDG_CONFIG_HOME");
        // Starting from "stale" shows that a failure empties the output rather than leaving it.
        // Each byte b that isn't UTF-8 becomes the character U+DC00+b (0xFF gives U+DCFF), so the
        // path keeps every byte.
        std::wstring path = L"stale";
        EXPECT_EQ(GetSpecialFolderPath(c.csidl, path), c.result) << c.csidl;
        EXPECT_EQ(path, c.path) << c.csidl;
    }
}

TEST(DynamicLibrary, FailuresCarryWindowsErrorCodes)
{
    Testing::TempFolder folder;
    const auto text = folder.Path() / "not-a-library.so";
    Testing::WriteFile(text, "plain text");

    // A missing file is reported as kErrorModNotFound, while a file or folder that exists but is
    // no library gives kErrorBadExeFormat.
    EXPECT_EQ(LoadLibraryFrom((folder.Path() / "absent.so").wstring()), nullptr);
    EXPECT_EQ(GetLastError(), kErrorModNotFound);

    EXPECT_EQ(LoadLibraryFrom(text.wstring()), nullptr);
    EXPECT_EQ(GetLastError(), kErrorBadExeFormat);

    EXPECT_EQ(LoadLibraryFrom(folder.Path().wstring()), nullptr);
    EXPECT_EQ(GetLastError(), kErrorBadExeFormat);

    LibraryHandle library = LoadLibraryFrom(Utf8ToWide(KORVANE_EMPTY_LIBRARY));
    ASSERT_NE(library, nullptr);
    // A name the library doesn't export yields null with kErrorProcNotFound, and unloading
    // afterwards must report success.
    EXPECT_EQ(FindExport(library, "CreateParameters"), nullptr);
    EXPECT_EQ(GetLastError(), kErrorProcNotFound);
    EXPECT_TRUE(UnloadLibrary(library));
}

TEST(DynamicLibrary, NeverSearchesForABareName)
{
    // libc is on every search path, yet a bare name means the current folder only.
    EXPECT_EQ(LoadLibraryFrom(L"libc.so.6"), nullptr);
    EXPECT_EQ(GetLastError(), kErrorModNotFound);
}

TEST(ModulePath, NamesTheProgramAndLoadedLibraries)
{
    std::wstring path;
    // A null handle names the running program; the returned count must be above zero, and the path
    // must match the kernel's /proc/self/exe link.
    ASSERT_GT(GetModulePath(nullptr, path), 0u);
    // readlink writes no terminating null, so the buffer is zeroed and given one byte less than
    // its size to stay a C string.
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_EQ(WideToUtf8(path), self);

    LibraryHandle library = LoadLibraryFrom(Utf8ToWide(KORVANE_EMPTY_LIBRARY));
    ASSERT_NE(library, nullptr);
    ASSERT_GT(GetModulePath(library, path), 0u);
    // For a loaded library the path is exactly the one it was loaded from.
    EXPECT_EQ(WideToUtf8(path), KORVANE_EMPTY_LIBRARY);
    UnloadLibrary(library);
}

TEST(CommandLine, QuotesArgumentsAsWindowsProgramsExpect)
{
    // The rows follow Windows quoting. An argument without space, tab or quote stays bare, even
    // with a trailing backslash, and an empty one becomes "". Inside quotes each quote gets a
    // backslash and the backslashes right before it double, so a\\"b becomes "a\\\\\"b"; a
    // trailing backslash doubles before the closing quote.
    struct Case
    {
        std::vector<std::wstring> arguments;
        std::wstring line;
    } cases[] = {
        {{L"/opt/app", L"--silent"}, L"/opt/app --silent"},
        {{L"/opt/my app", L""}, L"\"/opt/my app\" \"\""},
        {{L"a\"b"}, L"\"a\\\"b\""},
        {{L"path\\"}, L"path\\"},
        {{L"with space\\"}, L"\"with space\\\\\""},
        {{L"a\\\\\"b"}, L"\"a\\\\\\\\\\\"b\""},
        {{L"tab\there"}, L"\"tab\there\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinCommandLine(c.arguments), c.line);

    EXPECT_FALSE(ProcessCommandLine().empty());
}

TEST(Environment, ReadsWideValuesAndReportsMissingOnes)
{
    Testing::ScopedEnvironment environment;
    // The literal is split after \x9f so that "e" isn't read as another hex digit; these seven
    // bytes decode to five characters.
    environment.Set("KORVANE_TEST_VALUE", "Gr\xc3\xbc\xc3\x9f" "e").Set("KORVANE_TEST_EMPTY", "");
    environment.Unset("KORVANE_TEST_MISSING");
    std::wstring value;
    EXPECT_EQ(ReadEnvironmentVariable(L"KORVANE_TEST_VALUE", value), 5u);
    EXPECT_EQ(value, L"Gr\u00fc\u00dfe");
    // An empty value and a missing one both return 0, and only the last error tells them apart.
    EXPECT_EQ(ReadEnvironmentVariable(L"KORVANE_TEST_EMPTY", value), 0u);
    EXPECT_EQ(GetLastError(), kErrorSuccess);
    EXPECT_EQ(ReadEnvironmentVariable(L"KORVANE_TEST_MISSING", value), 0u);
    EXPECT_EQ(GetLastError(), kErrorEnvVarNotFound);
}

TEST(TextConversion, RoundTripsAndReplacesBrokenInput)
{
    const std::wstring text = L"\u65e5\u672c\u8a9e \u0420\u0443\u0441 \U0001F600";
    EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
    // The split literals keep "b" from joining the \xff escape; each invalid byte, and a lead byte
    // at the very end, becomes one U+FFFD.
    EXPECT_EQ(Utf8ToWide("a\xff" "b\xc3"), L"a\ufffdb\ufffd");
    // Each byte of an overlong form counts as broken on its own, giving three replacements, unlike
    // the cut-short sequences below, which give one.
    EXPECT_EQ(Utf8ToWide("\xe0\x80\x80"), L"\ufffd\ufffd\ufffd"); // overlong
    // A sequence cut short: one broken character, and what follows it still counts.
    EXPECT_EQ(Utf8ToWide("x\xe6\x97"), L"x\ufffd");
    // A four-byte lead with one continuation byte is cut short by "a", which is then decoded as
    // itself.
    EXPECT_EQ(Utf8ToWide("x\xf0\x9f" "a"), L"x\ufffd" L"a");
    EXPECT_EQ(Utf8ToWide("\xe6" "a"), L"\ufffd" L"a");
}

TEST(TextConversion, FileNamesKeepEveryByteThroughTheWideForm)
{
    // Valid UTF-8 decodes normally, and any other byte b is kept as U+DC00+b, which WideToFileName
    // turns back into b, so every name round-trips. ED B2 80 would decode to U+DC80, the escape
    // for byte 0x80, so it is escaped byte by byte instead.
    struct Case
    {
        const char* name;
        std::string bytes;
        std::wstring wide;
    } cases[] = {
        {"UTF-8 as text", "/d/\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80", L"/d/\u00e9\u65e5\U0001F600"},
        {"Latin-1", "/home/j\xf6rg", L"/home/j\xdcf6rg"},
        {"a sequence cut short", "a\xe6\x97", L"a\xdce6\xdc97"},
        {"overlong", "\xc0\xaf", L"\xdcc0\xdcaf"},
        {"an encoded surrogate", "\xed\xb2\x80", L"\xdced\xdcb2\xdc80"},
        {"a stray continuation byte", "x\x80y", L"x\xdc80y"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FileNameToWide(c.bytes), c.wide) << c.name;
        EXPECT_EQ(WideToFileName(c.wide), c.bytes) << c.name;
        // boost::filesystem converts the same way in both directions.
        EXPECT_EQ(boost::filesystem::path(c.wide).string(), c.bytes) << c.name;
        EXPECT_EQ(boost::filesystem::path(c.bytes).wstring(), c.wide) << c.name;
    }
    // A wide character no bytes stand for is written as U+FFFD, as for texts.
    EXPECT_EQ(WideToFileName(L"a\xd800" L"b"), "a\xef\xbf\xbd" "b");
    // U+DC41 would be the escape of byte 0x41, which is ASCII and never escaped, so it isn't
    // turned back into a byte and becomes U+FFFD as well.
    EXPECT_EQ(boost::filesystem::path(L"\xdc41").string(), "\xef\xbf\xbd");
}

// The log's streams convert through the locale's facet in whatever pieces their buffers
// hold: one byte or one character at a time must give what the whole text gives.
TEST(TextConversion, TheLocalesConversionsGiveTheSameTextInAnyPieces)
{
    using Facet = std::codecvt<wchar_t, char, std::mbstate_t>;
    const Facet& facet = std::use_facet<Facet>(Utf8Locale());
    // The text mixes ASCII, two- and three-byte characters, an emoji (a surrogate pair where
    // wchar_t is 16 bits) and a lone surrogate that WideToUtf8 replaces, so the facet must replace
    // it the same way.
    const std::wstring wide = L"a plain run \u00e9\u65e5x\U0001F600. \xd800z";
    const std::string bytes = WideToUtf8(wide);

    std::string out;
    // One state carries across every call, so any part of a character held between calls lives in
    // it.
    std::mbstate_t state{};
    for (const wchar_t* from = wide.data(); from < wide.data() + wide.size();)
    {
        // Room for the longest character, then for one byte only, each exactly that big.
        for (const std::size_t room : {std::size_t{4}, std::size_t{1}})
        {
            const auto buffer = std::make_unique<char[]>(room);
            const wchar_t* next = from;
            char* end = buffer.get();
            // With room for one byte, a multi-byte character may not fit; whatever the call writes
            // is kept and from moves to where it stopped. The outer loop ends only once one of the
            // passes has consumed the last character.
            facet.out(state, from, wide.data() + wide.size(), next, buffer.get(), buffer.get() + room, end);
            out.append(buffer.get(), end);
            from = next;
        }
    }
    EXPECT_EQ(out, bytes);

    std::wstring back;
    const std::wstring expected = Utf8ToWide(bytes);
    for (const char* from = bytes.data(); from < bytes.data() + bytes.size();)
    {
        // Room for one character (two units where wchar_t holds 16 bits).
        const std::size_t room = sizeof(wchar_t) == 2 ? 2 : 1;
        const auto unit = std::make_unique<wchar_t[]>(room);
        const char* next = from;
        wchar_t* end = unit.get();
        // The whole remaining input is offered each time but only one character of output room, so
        // the bytes are consumed a character per call.
        facet.in(state, from, bytes.data() + bytes.size(), next, unit.get(), unit.get() + room, end);
        // Requiring progress turns a call that consumes nothing into a failure instead of a loop
        // that never ends.
        ASSERT_NE(next, from) << "no progress at byte " << (from - bytes.data());
        back.append(unit.get(), end);
        from = next;
    }
    // The lone surrogate came out as U+FFFD, so the expected text is decoded from the bytes rather
    // than being the original.
    EXPECT_EQ(back, expected);
}

namespace
{
// Passes the folder as its own first argument, the place where the link test below passes a root
// above the folder.
std::shared_ptr<HeldFolder> Hold(const boost::filesystem::path& folder)
{
    return HeldFolder::Open(folder.wstring(), folder.wstring());
}
}

TEST(HeldFolder, ReadsOnlyRegularFilesOfOneNameUpToTheLimit)
{
    Testing::TempFolder folder;
    const auto at = [&folder](const char* name) { return folder.Path() / name; };
    Testing::WriteFile(at("small"), "12");
    Testing::WriteFile(at("full"), std::string(16, 'x'));
    Testing::WriteFile(at("over"), std::string(17, 'x'));
    const std::string big(100000, 'b'); // more than one read
    Testing::WriteFile(at("big"), big);
    Testing::WriteFile(at("linked"), "34");
    boost::filesystem::create_hard_link(at("linked"), at("hard link"));
    boost::filesystem::create_symlink(at("small"), at("link"));
    boost::filesystem::create_symlink(at("absent"), at("dangling"));
    boost::filesystem::create_directory(at("folder"));
    Testing::MakeFifo(at("fifo"));
    const auto held = Hold(folder.Path());
    // /dev is held as a second folder so that a device can be tried.
    const auto devices = Hold("/dev");
    ASSERT_TRUE(held && devices);

    // The limit is inclusive: 16 bytes pass a limit of 16 and 17 fail. The 100000-byte file must
    // come back whole. Anything but a regular file with one link and a plain name is refused,
    // including a link even to a regular file, a second hard link, a name with a slash or "..", a
    // folder, a FIFO and /dev/zero.
    struct Case
    {
        const HeldFolder& folder;
        std::wstring name;
        std::size_t limit;
        ErrorCode error; // kErrorSuccess: read
        std::string content;
    } cases[] = {
        {*held, L"small", 16, kErrorSuccess, "12"},
        {*held, L"full", 16, kErrorSuccess, std::string(16, 'x')},
        {*held, L"over", 16, kErrorFileTooLarge, ""},
        {*held, L"big", big.size(), kErrorSuccess, big},
        {*held, L"big", big.size() - 1, kErrorFileTooLarge, ""},
        {*held, L"link", 16, kErrorBadFileType, ""},
        {*held, L"dangling", 16, kErrorBadFileType, ""},
        {*held, L"hard link", 16, kErrorTooManyLinks, ""},
        {*held, L"absent", 16, kErrorFileNotFound, ""},
        {*held, L"small/x", 16, kErrorInvalidName, ""},
        {*held, L"..", 16, kErrorInvalidName, ""},
        {*held, L"folder", 16, kErrorBadFileType, ""},
        {*held, L"fifo", 16, kErrorBadFileType, ""},
        {*devices, L"zero", 16, kErrorBadFileType, ""},
    };
    for (const Case& c : cases)
    {
        std::string content = "untouched";
        const ErrorCode error = Testing::WithoutWaitingOn({at("fifo")}, [&] {
            const bool read = c.folder.ReadRegularFile(c.name, c.limit, content);
            // A true return must go with kErrorSuccess, so a successful read also sets the last
            // error.
            EXPECT_EQ(read, GetLastError() == kErrorSuccess) << WideToUtf8(c.name);
            return GetLastError();
        });
        EXPECT_EQ(error, c.error) << WideToUtf8(c.name) << " limit " << c.limit;
        // On every failure the output must still read "untouched"; only a read fills it.
        EXPECT_EQ(content, c.error == kErrorSuccess ? c.content : "untouched") << WideToUtf8(c.name);
    }
}

TEST(HeldFolder, WritesANewFileInPlaceOfWhateverIsThere)
{
    enum class Before
    {
        Nothing,
        File,
        DanglingLink,
        LinkToFile,
        Fifo,
        Folder,
    };
    // A regular file, either kind of link and a FIFO are each replaced by a new regular file; a
    // folder is refused with kErrorAccessDenied and left standing.
    struct Case
    {
        const char* name;
        Before before;
        ErrorCode error;
    } cases[] = {
        {"nothing", Before::Nothing, kErrorSuccess},
        {"a file", Before::File, kErrorSuccess},
        {"a dangling link", Before::DanglingLink, kErrorSuccess},
        {"a link to a file", Before::LinkToFile, kErrorSuccess},
        {"a FIFO", Before::Fifo, kErrorSuccess},
        {"a folder", Before::Folder, kErrorAccessDenied},
    };
    for (const Case& c : cases)
    {
        Testing::TempFolder folder;
        Testing::TempFolder outside;
        const auto file = folder.Path() / "lang";
        const auto target = outside.Path() / "target";
        switch (c.before)
        {
        case Before::Nothing:
            break;
        case Before::File:
            Testing::WriteFile(file, "old content");
            // Mode 0600 on the old file shows that the new file's mode is set afresh rather than
            // kept from it.
            ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
            break;
        case Before::DanglingLink:
            boost::filesystem::create_symlink(target, file);
            break;
        case Before::LinkToFile:
            Testing::WriteFile(target, "theirs");
            boost::filesystem::create_symlink(target, file);
            break;
        case Before::Fifo:
            Testing::MakeFifo(file);
            break;
        case Before::Folder:
            boost::filesystem::create_directory(file);
            break;
        }
        const auto held = Hold(folder.Path());
        ASSERT_TRUE(held) << c.name;
        // A 077 umask would clear the group and other bits of a plainly created file, so the 0666
        // expected below shows the mode is set regardless; the old umask is restored right after.
        const mode_t umask = ::umask(077);
        const ErrorCode error = Testing::WithoutWaitingOn({file}, [&] {
            held->WriteSharedFile(L"lang", "12");
            return GetLastError();
        });
        ::umask(umask);

        EXPECT_EQ(error, c.error) << c.name;
        struct stat status{};
        // lstat looks at the name itself, so a link still standing there would not pass as a
        // regular file.
        ASSERT_EQ(::lstat(file.c_str(), &status), 0) << c.name;
        if (c.error == kErrorSuccess)
        {
            EXPECT_TRUE(S_ISREG(status.st_mode)) << c.name;
            EXPECT_EQ(status.st_mode & 07777, 0666u) << c.name;
            EXPECT_EQ(Testing::ReadFile(file), "12") << c.name;
        }
        else
        {
            EXPECT_TRUE(S_ISDIR(status.st_mode)) << c.name;
        }
        // Nothing else is left beside it, and a link's target is neither made nor changed.
        EXPECT_EQ(std::distance(boost::filesystem::directory_iterator(folder.Path()),
                                boost::filesystem::directory_iterator()),
                  1)
            << c.name;
        // The target exists only where the case made it beforehand, so a dangling link's target
        // must not be created.
        EXPECT_EQ(boost::filesystem::exists(target), c.before == Before::LinkToFile) << c.name;
        if (c.before == Before::LinkToFile)
        {
            EXPECT_EQ(Testing::ReadFile(target), "theirs");
        }
    }
}

// Reads, writes and deletes go to the folder first opened, whatever stands at the name
// and whatever has since taken the folder's place or a folder's above it; a folder that
// is already a link (or has one on the way) when opened is not opened at all.
TEST(HeldFolder, NeitherALinkNorAFolderSwappedForOneIsFollowed)
{
    enum class Plant
    {
        LinkAtTheName,
        FolderSwappedAfterTheHold,
        FolderAboveSwappedAfterTheHold,
        FolderALinkWhenOpened,
        FolderAboveALinkWhenOpened,
        FileInPlaceOfTheFolder,
    };
    // Opening refuses a link at the folder or at a folder above it with kErrorCantResolveFilename,
    // and a file where the folder should be with kErrorBadFileType. After a successful open,
    // swapping either folder for a link changes nothing. A link at a file name is refused by
    // reading and by deleting.
    struct Case
    {
        const char* name;
        Plant plant;
        ErrorCode opened;  // HeldFolder::Open's error, kErrorSuccess when it opens
        ErrorCode read;    // reading "lang" ("ours" when read)
        ErrorCode deleted; // deleting "old"
    } cases[] = {
        {"a link at the name", Plant::LinkAtTheName, kErrorSuccess, kErrorBadFileType, kErrorBadFileType},
        {"the folder swapped after the hold", Plant::FolderSwappedAfterTheHold, kErrorSuccess, kErrorSuccess,
         kErrorSuccess},
        {"a folder above swapped after the hold", Plant::FolderAboveSwappedAfterTheHold, kErrorSuccess,
         kErrorSuccess, kErrorSuccess},
        {"the folder a link when opened", Plant::FolderALinkWhenOpened, kErrorCantResolveFilename, 0, 0},
        {"a folder above a link when opened", Plant::FolderAboveALinkWhenOpened, kErrorCantResolveFilename, 0, 0},
        {"a file in place of the folder", Plant::FileInPlaceOfTheFolder, kErrorBadFileType, 0, 0},
    };
    for (const Case& c : cases)
    {
        Testing::TempFolder root;
        Testing::TempFolder outside;
        const auto above = root.Path() / "korvane";
        const auto folder = above / "Options";
        boost::filesystem::create_directories(folder);
        Testing::WriteFile(folder / "lang", "ours");
        Testing::WriteFile(folder / "old", "ours");
        // What a link leads to: the same names, someone else's files.
        boost::filesystem::create_directories(outside.Path() / "Options");
        for (const auto& theirs : {outside.Path(), outside.Path() / "Options"})
        {
            Testing::WriteFile(theirs / "lang", "theirs");
            Testing::WriteFile(theirs / "old", "theirs");
        }
        // The original is renamed, not removed, so its files stay reachable under the ".moved"
        // name while a link to the outside folder takes its place.
        const auto swap = [](const boost::filesystem::path& path, const boost::filesystem::path& to) {
            boost::filesystem::rename(path, path.string() + ".moved");
            boost::filesystem::create_directory_symlink(to, path);
        };
        // Where the program's own files are once the plant is made.
        auto ours = folder;
        switch (c.plant)
        {
        case Plant::LinkAtTheName:
            boost::filesystem::remove(folder / "lang");
            boost::filesystem::remove(folder / "old");
            boost::filesystem::create_symlink(outside.Path() / "lang", folder / "lang");
            boost::filesystem::create_symlink(outside.Path() / "old", folder / "old");
            break;
        case Plant::FolderALinkWhenOpened:
            swap(folder, outside.Path());
            break;
        case Plant::FolderAboveALinkWhenOpened:
            swap(above, outside.Path());
            break;
        case Plant::FileInPlaceOfTheFolder:
            boost::filesystem::remove_all(folder);
            Testing::WriteFile(folder, "a file");
            break;
        default:
            break;
        }
        // root is the temporary folder the tree was built in, with the folder two levels below it.
        const std::shared_ptr<HeldFolder> held = HeldFolder::Open(root.Path().wstring(), folder.wstring());
        EXPECT_EQ(held != nullptr, c.opened == kErrorSuccess) << c.name;
        if (!held)
        {
            EXPECT_EQ(GetLastError(), c.opened) << c.name;
            // A folder that fails to open leaves nothing more to test; the other codes of those
            // rows are 0 and unused.
            continue;
        }
        if (c.plant == Plant::FolderSwappedAfterTheHold)
        {
            swap(folder, outside.Path());
            // The held folder was moved, so its own files now lie under the renamed path.
            ours = folder.string() + ".moved";
        }
        else if (c.plant == Plant::FolderAboveSwappedAfterTheHold)
        {
            swap(above, outside.Path());
            ours = above.string() + ".moved/Options";
        }

        std::string content;
        EXPECT_EQ(held->ReadRegularFile(L"lang", 16, content), c.read == kErrorSuccess) << c.name;
        EXPECT_EQ(GetLastError(), c.read) << c.name;
        EXPECT_EQ(content, c.read == kErrorSuccess ? "ours" : "") << c.name;
        // Writing succeeds in every opened case, even over a link at the name, which it replaces.
        EXPECT_TRUE(held->WriteSharedFile(L"lang", "12")) << c.name << " " << GetLastError();
        EXPECT_EQ(held->DeleteRegularFile(L"old"), c.deleted == kErrorSuccess) << c.name;
        EXPECT_EQ(GetLastError(), c.deleted) << c.name;

        EXPECT_EQ(Testing::ReadFile(ours / "lang"), "12") << c.name;
        // symlink_status checks the name itself, so a refused delete leaves the link at "old"
        // standing and a done one leaves nothing.
        EXPECT_EQ(boost::filesystem::exists(boost::filesystem::symlink_status(ours / "old")),
                  c.deleted != kErrorSuccess)
            << c.name;
        // Nothing of theirs read, written or deleted.
        for (const auto& theirs : {outside.Path(), outside.Path() / "Options"})
        {
            EXPECT_EQ(Testing::ReadFile(theirs / "lang"), "theirs") << c.name;
            EXPECT_EQ(Testing::ReadFile(theirs / "old"), "theirs") << c.name;
        }
    }
}

// The run's own log file, named by whoever started the program: never written through a
// link, whatever stands at the name or on the way to it, and nothing is made elsewhere.
TEST(AppendFile, TheRunsLogFileIsOpenedOnlyAsAFileOfItsOwn)
{
    Testing::TempFolder folder;
    const auto at = [&folder](const char* name) { return folder.Path() / name; };
    Testing::WriteFile(at("victim"), "precious");
    boost::filesystem::create_directory(at("real"));
    boost::filesystem::create_directory(at("logs"));
    boost::filesystem::create_symlink(at("victim"), at("logs/symlink.log"));
    boost::filesystem::create_hard_link(at("victim"), at("logs/hardlink.log"));
    boost::filesystem::create_directory_symlink(at("real"), at("linked"));
    boost::filesystem::create_directory(at("logs/folder.log"));
    Testing::MakeFifo(at("logs/fifo.log"));
    Testing::WriteFile(at("logs/earlier.log"), "earlier\n");

    // A new name is created and an existing file is appended to. A symlink, a second hard link, a
    // folder or a FIFO at the name, a link folder on the way and a missing parent are each refused
    // with their own code.
    struct Case
    {
        boost::filesystem::path path;
        ErrorCode error; // kErrorSuccess: opened and appended to
    } cases[] = {
        {at("logs/new.log"), kErrorSuccess},
        {at("logs/earlier.log"), kErrorSuccess},
        {at("logs/symlink.log"), kErrorBadFileType},
        {at("logs/hardlink.log"), kErrorTooManyLinks},
        {at("linked/run.log"), kErrorCantResolveFilename},
        {at("logs/folder.log"), kErrorBadFileType},
        {at("logs/fifo.log"), kErrorBadFileType},
        {at("absent/run.log"), kErrorFileNotFound},
    };
    for (const Case& c : cases)
    {
        AppendFile file;
        const bool opened = file.OpenWithoutLinks(c.path.wstring());
        EXPECT_EQ(opened ? kErrorSuccess : GetLastError(), c.error) << c.path;
        if (opened)
        {
            // WriteLine adds the newline itself, as the final checks show.
            EXPECT_TRUE(file.WriteLine("line"));
        }
    }
    // The victim is untouched through both its symlink and its hard link, and the linked folder's
    // target stays empty, so nothing was made through it.
    EXPECT_EQ(Testing::ReadFile(at("victim")), "precious");
    EXPECT_TRUE(boost::filesystem::is_empty(at("real")));
    EXPECT_EQ(Testing::ReadFile(at("logs/earlier.log")), "earlier\nline\n");
    EXPECT_EQ(Testing::ReadFile(at("logs/new.log")), "line\n");
}
