// The platform layer against the system itself: folders, libraries, file times and
// access, text, command lines and the restart's privilege.

#include "common/LocalizationOptions.h"
#include "common/SuiteFolders.h"
#include "common/UpdaterUrls.h"
#include "platform/CommandLine.h"
#include "platform/CrashSignals.h"
#include "platform/DriveType.h"
#include "platform/DynamicLibrary.h"
#include "platform/HeldFolder.h"
#include "platform/FolderBrowser.h"
#include "platform/FileTime.h"
#include "platform/LastError.h"
#include "platform/LibraryNames.h"
#include "platform/Restart.h"
#include "platform/TextConversion.h"
#include "support/SuiteHome.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include "platform/win32/CleanRoomCopies.h"
#include "platform/win32/WindowsApi.h"

#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::wstring SystemFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    EXPECT_EQ(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    return path;
}

// A file time of a UTC date and time.
FILETIME ToFiletime(WORD year, WORD month, WORD day, WORD hour)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    FILETIME result{};
    ::SystemTimeToFileTime(&time, &result);
    return result;
}

Platform::FileTime AsFileTime(const FILETIME& time)
{
    return (static_cast<Platform::FileTime>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Creates (or replaces) an empty file and sets its creation time. Wine keeps no creation
// time of its own on Linux file systems and reports the last write time for it, so that
// is set too.
void CreateFileCreatedAt(const boost::filesystem::path& path, const FILETIME& creation)
{
    boost::filesystem::create_directories(path.parent_path());
    const HANDLE file = ::CreateFileW(path.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(::SetFileTime(file, &creation, nullptr, &creation));
    ::CloseHandle(file);
}

// The suite's folders start empty for each test that writes to them.
class SuiteFoldersTest : public testing::Test
{
protected:
    Testing::SuiteHome home_;
};
}

TEST(WindowsFolders, TheSuiteLivesInTheSystemsSpecialFolders)
{
    const std::wstring common = SystemFolder(CSIDL_COMMON_APPDATA);
    EXPECT_EQ(common, L"C:\\ProgramData");
    EXPECT_EQ(KorvaneCommon::SuiteFolders::Data().wstring(), common + L"\\korvane\\korvane antivirus");
    EXPECT_EQ(KorvaneCommon::SuiteFolders::Logs().wstring(), common + L"\\korvane\\korvane antivirus\\Logs");
    EXPECT_EQ(KorvaneCommon::SuiteFolders::Options().wstring(), common + L"\\korvane\\korvane antivirus\\Options");
    EXPECT_EQ(KorvaneCommon::SuiteFolders::UserOptions().wstring(),
              SystemFolder(CSIDL_APPDATA) + L"\\korvane\\korvane antivirus\\Options");
}

TEST(WindowsLibraries, LoadFailuresCarryTheSystemsCodes)
{
    Testing::TempFolder folder;
    const auto missing = folder.Path() / Platform::kKernelLibraryName;
    EXPECT_EQ(Platform::LoadLibraryFrom(missing.wstring()), nullptr);
    EXPECT_EQ(Platform::GetLastError(), Platform::kErrorModNotFound);

    const auto text = folder.Path() / "text.dll";
    Testing::WriteFile(text, "not a library\r\n");
    EXPECT_EQ(Platform::LoadLibraryFrom(text.wstring()), nullptr);
    EXPECT_EQ(Platform::GetLastError(), Platform::kErrorBadExeFormat);

    const std::wstring crashHandler = Platform::Utf8ToWide(KORVANE_BIN_DIR) + L"\\" +
                                      Platform::kCrashHandlerLibraryName;
    const Platform::LibraryHandle library = Platform::LoadLibraryFrom(crashHandler);
    ASSERT_NE(library, nullptr) << Platform::GetLastError();
    EXPECT_NE(Platform::FindExport(library, "PostBug"), nullptr);
    EXPECT_EQ(Platform::FindExport(library, "CreateDirector"), nullptr);
    EXPECT_EQ(Platform::GetLastError(), Platform::kErrorProcNotFound);
    EXPECT_TRUE(Platform::UnloadLibrary(library));
}

TEST(WindowsFileTimes, TheCreationTimeIsTheOneTheFileSystemKeeps)
{
    Testing::TempFolder folder;
    const auto path = folder.Path() / "marker";
    const FILETIME created = ToFiletime(2019, 6, 3, 12);
    CreateFileCreatedAt(path, created);

    Platform::FileTimes times;
    ASSERT_TRUE(Platform::GetFileTimes(path.wstring(), times)) << Platform::GetLastError();
    EXPECT_EQ(times.creation, AsFileTime(created));
    EXPECT_GT(times.lastAccess, times.creation);
    // A folder opens too.
    EXPECT_TRUE(Platform::GetFileTimes(folder.Path().wstring(), times));

    EXPECT_FALSE(Platform::GetFileTimes((folder.Path() / "missing").wstring(), times));
    EXPECT_EQ(Platform::GetLastError(), Platform::kErrorFileNotFound);
}

TEST_F(SuiteFoldersTest, TheExampleLinkTakesItsInstallDateFromTheFirstRunMarker)
{
    Testing::WriteFile(KorvaneCommon::SuiteFolders::Options() / "lang", "1");
    CreateFileCreatedAt(KorvaneCommon::SuiteFolders::UserOptions() / "FirstRun", ToFiletime(2019, 6, 3, 12));
    EXPECT_EQ(KorvaneCommon::UpdaterUrls::GetUlr(2),
              L"https://redirect.korvane.com/"
              L"redirect.php?LID=LID002&userflow=renew_inapp&culture=de&utm_source=app0000&utm_medium=med0001"
              L"&utm_campaign=cam00001&time=0&InstallDate=20190603&mvt-inter=korvane&IGUID=&version=12.10.151.0"
              L"&lang=de");
}

TEST_F(SuiteFoldersTest, TheSavedLanguageIsOpenToEveryone)
{
    KorvaneCommon::LocalizationOptions::SaveLocale(7);
    const std::wstring path = (KorvaneCommon::SuiteFolders::Options() / "lang").wstring();
    EXPECT_EQ(Testing::ReadFile(path), "7");

    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                      &dacl, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_NE(dacl, nullptr);
    BYTE everyone[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof everyone;
    ASSERT_TRUE(::CreateWellKnownSid(WinWorldSid, nullptr, everyone, &size));

    ACCESS_MASK granted = 0;
    for (DWORD i = 0; i < dacl->AceCount; ++i)
    {
        void* entry = nullptr;
        if (!::GetAce(dacl, i, &entry))
            continue;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        if (allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
            ::EqualSid(const_cast<DWORD*>(&allowed->SidStart), everyone))
            granted |= allowed->Mask;
    }
    ::LocalFree(descriptor);
    // Stored either as the generic rights or as what they stand for on a file.
    const bool reads = (granted & GENERIC_READ) != 0 || (granted & FILE_GENERIC_READ) == FILE_GENERIC_READ;
    const bool writes = (granted & GENERIC_WRITE) != 0 || (granted & FILE_GENERIC_WRITE) == FILE_GENERIC_WRITE;
    EXPECT_TRUE(reads && writes) << std::hex << granted;
}

namespace
{
LONG WINAPI SystemFilter(EXCEPTION_POINTERS*)
{
    return EXCEPTION_CONTINUE_SEARCH;
}

long ProgramFilter(Platform::CrashInformation*)
{
    return Platform::kExceptionExecuteHandler;
}
}

// The program's filter is taken away at a normal exit: what the system had before (the
// C run-time's filter) must be there again, not no filter at all.
TEST(WindowsCrashes, TakingTheFilterAwayPutsBackTheOneThatWasThere)
{
    const LPTOP_LEVEL_EXCEPTION_FILTER outer = ::SetUnhandledExceptionFilter(SystemFilter);
    EXPECT_EQ(Platform::SetUnhandledExceptionFilter(ProgramFilter), nullptr);
    const LPTOP_LEVEL_EXCEPTION_FILTER installed = ::SetUnhandledExceptionFilter(SystemFilter);
    EXPECT_NE(installed, SystemFilter);
    ::SetUnhandledExceptionFilter(installed);

    EXPECT_EQ(Platform::SetUnhandledExceptionFilter(nullptr), ProgramFilter);
    EXPECT_EQ(::SetUnhandledExceptionFilter(outer), SystemFilter);
}

// Option files are read only when they are regular files of one name within the limit,
// opened relative to their folder held open; what else may be found at their names (a
// folder, a hard link, a file another program holds without sharing) is refused at once,
// with the system's code, and a device's name there names no device.
TEST(WindowsFileAccess, ReadsOnlyRegularFilesUpToTheLimit)
{
    Testing::TempFolder folder;
    Testing::WriteFile(folder.Path() / "lang", "12");
    Testing::WriteFile(folder.Path() / "large", std::string(17, '1'));
    Testing::WriteFile(folder.Path() / "linked", "3");
    ASSERT_TRUE(::CreateHardLinkW((folder.Path() / "hard link").wstring().c_str(),
                                  (folder.Path() / "linked").wstring().c_str(), nullptr));
    boost::filesystem::create_directory(folder.Path() / "folder");
    const auto held = folder.Path() / "held";
    Testing::WriteFile(held, "3");
    const HANDLE holder = ::CreateFileW(held.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const auto opened = Platform::HeldFolder::Open(folder.Path().wstring(), folder.Path().wstring());
    ASSERT_TRUE(opened) << Platform::GetLastError();
    struct Case
    {
        std::wstring name;
        bool read;
        Platform::ErrorCode error;
    } cases[] = {
        {L"lang", true, Platform::kErrorSuccess},
        {L"LANG", true, Platform::kErrorSuccess}, // names are matched as the system matches them
        {L"large", false, Platform::kErrorFileTooLarge},
        {L"folder", false, Platform::kErrorBadFileType},
        {L"hard link", false, Platform::kErrorTooManyLinks},
        {L"held", false, ERROR_SHARING_VIOLATION},
        {L"missing", false, Platform::kErrorFileNotFound},
        {L"NUL", false, Platform::kErrorFileNotFound},
        {L"CON", false, Platform::kErrorFileNotFound},
        {L"\\\\.\\NUL", false, Platform::kErrorInvalidName},
        {L"..\\lang", false, Platform::kErrorInvalidName},
        {L"lang:stream", false, Platform::kErrorInvalidName},
    };
    for (const Case& c : cases)
    {
        std::string content = "before";
        EXPECT_EQ(opened->ReadRegularFile(c.name, 16, content), c.read) << Platform::WideToUtf8(c.name);
        EXPECT_EQ(Platform::GetLastError(), c.error) << Platform::WideToUtf8(c.name);
        EXPECT_EQ(content, c.read ? "12" : "before") << Platform::WideToUtf8(c.name);
    }
    ::CloseHandle(holder);
}

// A folder is opened from the root down, each folder relative to the one above, and only
// a folder below the root. (Links on the way are planted from Linux, as Wine makes none:
// tests/windows/planted-redirections.sh.)
TEST(WindowsFileAccess, AFolderIsOpenedFromTheRootDown)
{
    Testing::TempFolder root;
    Testing::TempFolder outside;
    const auto folder = root.Path() / "korvane" / "Options";
    boost::filesystem::create_directories(folder);
    const auto opened = Platform::HeldFolder::Open(root.Path().wstring(), folder.wstring());
    ASSERT_TRUE(opened) << Platform::GetLastError();
    ASSERT_TRUE(opened->WriteSharedFile(L"lang", "7")) << Platform::GetLastError();
    EXPECT_EQ(Testing::ReadFile(folder / "lang"), "7");

    struct Case
    {
        boost::filesystem::path folder;
        Platform::ErrorCode error;
    } cases[] = {
        {root.Path() / "korvane" / "Options" / "lang", Platform::kErrorBadFileType},
        {root.Path() / "korvane" / "missing", Platform::kErrorFileNotFound},
        {outside.Path(), Platform::kErrorPathNotFound}, // not below the root
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Platform::HeldFolder::Open(root.Path().wstring(), c.folder.wstring())) << c.folder;
        EXPECT_EQ(Platform::GetLastError(), c.error) << c.folder;
    }
    EXPECT_TRUE(boost::filesystem::is_empty(outside.Path()));
}

TEST(WindowsText, WideTextIsUtf16BothWays)
{
    struct Case
    {
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"abc", L"abc"},
        {"\xC3\xA4\xE2\x82\xAC", L"\x00E4\x20AC"},
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},         // outside the basic plane: a surrogate pair
        {"\xF4\x8F\xBF\xBF", L"\xDBFF\xDFFF"},          // the last code point
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Platform::Utf8ToWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(Platform::WideToUtf8(c.wide), c.utf8) << c.utf8;
    }
    // Broken input: a lone surrogate becomes U+FFFD; a cut-short sequence is replaced and
    // what follows it still decodes.
    EXPECT_EQ(Platform::WideToUtf8(std::wstring(L"a\xD800" L"b")), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(Platform::WideToUtf8(std::wstring(L"\xDE00")), "\xEF\xBF\xBD");
    EXPECT_EQ(Platform::Utf8ToWide("a\xF0\x9F" "b"), L"a\xFFFD" L"b");
    EXPECT_EQ(Platform::Utf8ToWide("\xFF"), L"\xFFFD");
}

TEST(WindowsCommandLine, JoinedArgumentsSplitBackTheSystemsWay)
{
    const std::vector<std::wstring> arguments = {
        L"korvaneupdater.exe", L"--silent", L"", L"two words", L"quote\"inside", L"trailing\\",
        L"C:\\Program Files\\korvane\\", L"back\\\\\"slashes", L"tab\there", L"\xD83D\xDE00"};
    const std::wstring line = Platform::JoinCommandLine(arguments);
    int count = 0;
    wchar_t** split = ::CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(count), arguments.size()) << line;
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(std::wstring(split[i]), arguments[static_cast<std::size_t>(i)]) << line;
    ::LocalFree(split);
}

TEST(WindowsDrives, TheTypeIsThatOfTheSelectedPathItself)
{
    EXPECT_EQ(Platform::DriveTypeOf(L"C:\\"), Platform::kDriveFixed);
    // A drive that does not exist has no root. (Wine answers for the drive of any path on
    // it, where Windows answers kDriveNoRootDir for a path that is not a drive's root.)
    EXPECT_EQ(Platform::DriveTypeOf(L"Q:\\"), Platform::kDriveNoRootDir);
    EXPECT_TRUE(Platform::IsDriveReady(L"C:\\"));
}

// The folder browser's OK button follows the selection by the drive type and what lies
// at the path. (Under Wine every drive here is fixed: the rows of removable and optical
// drives are not shown.)
TEST(WindowsFolderBrowser, OkFollowsTheSelectedPath)
{
    using Platform::BrowseCheck;
    using Platform::OkButton;
    Testing::TempFolder folder;
    const std::wstring file = (folder.Path() / "chosen.txt").wstring();
    Testing::WriteFile(file, "x");
    const std::wstring here = folder.Path().wstring();
    const std::wstring missing = (folder.Path() / "missing").wstring();
    struct Case
    {
        BrowseCheck check;
        std::wstring path;
        OkButton button;
    } cases[] = {
        {BrowseCheck::FileOrFolder, L"", OkButton::Disable},
        {BrowseCheck::FileOrFolder, here, OkButton::Unchanged},
        {BrowseCheck::FileOrFolder, file, OkButton::Unchanged},
        {BrowseCheck::FileOrFolder, L"\\\\server\\share\\folder", OkButton::Unchanged},
        {BrowseCheck::FolderAnyDrive, L"", OkButton::Disable},
        {BrowseCheck::FolderAnyDrive, file, OkButton::Disable},
        {BrowseCheck::FolderAnyDrive, here, OkButton::Unchanged},
        {BrowseCheck::FolderAnyDrive, missing, OkButton::Unchanged},
        {BrowseCheck::FolderFixedDrive, L"", OkButton::Disable},
        {BrowseCheck::FolderFixedDrive, file, OkButton::Disable},
        {BrowseCheck::FolderFixedDrive, here, OkButton::Unchanged},
        {BrowseCheck::FolderFixedDrive, L"C:\\", OkButton::Unchanged},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::SelectionRule(c.check, c.path), c.button)
            << static_cast<int>(c.check) << " " << Platform::WideToUtf8(c.path);
}

TEST(WindowsRestart, TheShutdownPrivilegeIsEnabledInTheProcessToken)
{
    Platform::ShutdownPrivilegeStep failed{};
    ASSERT_TRUE(Platform::EnableShutdownPrivilege(failed));

    HANDLE token = nullptr;
    ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
    PRIVILEGE_SET privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Control = PRIVILEGE_SET_ALL_NECESSARY;
    ASSERT_TRUE(::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privilege[0].Luid));
    BOOL enabled = FALSE;
    ASSERT_TRUE(::PrivilegeCheck(token, &privileges, &enabled));
    ::CloseHandle(token);
    EXPECT_TRUE(enabled);
}

// A clean room gets the program and what it loads, in subfolders too (the web engine's
// process, resources and plug-ins), each copy read back; a name that could reach out of
// either folder is refused before anything is read; and removing the room leaves nothing.
TEST(WindowsCleanRoom, CopiesIntoSubfoldersAndRemovesThemAgain)
{
    Testing::TempFolder source;
    Testing::TempFolder parent;
    const std::vector<std::pair<std::wstring, std::string>> present{
        {L"program.exe", "MZ program"},
        {L"Qt5Core.dll", std::string("MZ\0core", 7)},
        {L"platforms\\qwindows.dll", "MZ plug-in"},
        {L"translations\\qtwebengine_locales\\de.pak", ""},
        {L"resources\\icudtl.dat", "data"}};
    for (const auto& [name, bytes] : present)
    {
        const boost::filesystem::path path = source.Path() / name;
        boost::filesystem::create_directories(path.parent_path());
        Testing::WriteFile(path, bytes);
    }
    std::vector<std::wstring> names;
    for (const auto& entry : present)
        names.push_back(entry.first);
    names.insert(names.begin() + 2, L"missing.dll");
    names.push_back(L"imageformats\\qjpeg.dll"); // left out, with its folder

    const std::wstring room = (parent.Path() / L"room").wstring();
    ASSERT_TRUE(::CreateDirectoryW(room.c_str(), nullptr));
    Platform::Detail::CleanRoomCopies made;
    ASSERT_TRUE(Platform::Detail::CopyIntoCleanRoom(source.Path().wstring(), room, names, made)) << ::GetLastError();
    for (const auto& [name, bytes] : present)
        EXPECT_EQ(Testing::ReadFile(boost::filesystem::path(room) / name), bytes) << Platform::WideToUtf8(name);
    EXPECT_FALSE(boost::filesystem::exists(boost::filesystem::path(room) / L"missing.dll"));
    EXPECT_FALSE(boost::filesystem::exists(boost::filesystem::path(room) / L"imageformats"));
    EXPECT_EQ(made.files.size(), present.size());
    EXPECT_EQ(made.folders.size(), 4u); // platforms, translations, its locales, resources
    EXPECT_TRUE(Platform::Detail::RemoveCleanRoom(room, made));
    EXPECT_FALSE(boost::filesystem::exists(room));

    // Refused, and nothing read or made: each would leave the folder it is relative to.
    Testing::WriteFile(parent.Path() / L"outside.dll", "MZ outside");
    for (const std::wstring& name : {std::wstring(L"..\\outside.dll"), std::wstring(L"sub\\..\\..\\outside.dll"),
                                     std::wstring(L"C:\\outside.dll"), std::wstring(L"\\outside.dll"),
                                     std::wstring(L"sub/../outside.dll"), std::wstring(L".\\program.exe"),
                                     std::wstring(L"sub\\\\program.exe"), std::wstring(L"program.exe:stream"),
                                     std::wstring()})
    {
        SCOPED_TRACE(Platform::WideToUtf8(name));
        const std::wstring again = (parent.Path() / L"again").wstring();
        ASSERT_TRUE(::CreateDirectoryW(again.c_str(), nullptr));
        Platform::Detail::CleanRoomCopies refused;
        EXPECT_FALSE(Platform::Detail::CopyIntoCleanRoom(source.Path().wstring(), again, {L"program.exe", name}, refused));
        EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_BAD_PATHNAME));
        EXPECT_EQ(refused.files.size(), 1u);
        EXPECT_TRUE(refused.folders.empty());
        EXPECT_TRUE(Platform::Detail::RemoveCleanRoom(again, refused));
    }

    // The program itself must be there.
    const std::wstring empty = (parent.Path() / L"empty").wstring();
    ASSERT_TRUE(::CreateDirectoryW(empty.c_str(), nullptr));
    Platform::Detail::CleanRoomCopies none;
    EXPECT_FALSE(Platform::Detail::CopyIntoCleanRoom(source.Path().wstring(), empty, {L"absent.exe"}, none));
    EXPECT_TRUE(Platform::Detail::RemoveCleanRoom(empty, none));
}
