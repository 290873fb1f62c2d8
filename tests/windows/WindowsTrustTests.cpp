// What a privileged run may write into, change access of, or delete under the common
// application data, where standard users may create entries as well: the trust decision on
// security descriptors built in memory (Wine enforces no owners and no lists), the saved
// language written in place, and deletion that never follows a link.

#include "common/LocalizationOptions.h"
#include "common/SuiteFolders.h"
#include "platform/DynamicLibrary.h"
#include "platform/HeldFolder.h"
#include "platform/LastError.h"
#include "platform/TextConversion.h"
#include "support/LogCapture.h"
#include "support/SuiteHome.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include "platform/win32/FolderSecurity.h"
#include "platform/win32/WindowsApi.h"

#include <sddl.h>

#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Platform::Detail::FolderTrust;

namespace
{
struct LocalMemory
{
    void operator()(void* memory) const { ::LocalFree(memory); }
};
using Descriptor = std::unique_ptr<void, LocalMemory>;

Descriptor FromText(const wchar_t* text)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    EXPECT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &descriptor, nullptr))
        << Platform::WideToUtf8(text);
    return Descriptor(descriptor);
}

Descriptor Sid(const wchar_t* text)
{
    PSID sid = nullptr;
    EXPECT_TRUE(::ConvertStringSidToSidW(text, &sid));
    return Descriptor(sid);
}

std::wstring AsText(PSECURITY_DESCRIPTOR descriptor)
{
    LPWSTR text = nullptr;
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr))
        return L"";
    std::wstring result(text);
    ::LocalFree(text);
    return result;
}

// The rights that an access list gives Everyone, generic rights mapped to a file's.
ACCESS_MASK EveryonesFileRights(PACL list)
{
    BYTE everyone[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof everyone;
    ::CreateWellKnownSid(WinWorldSid, nullptr, everyone, &size);
    ACCESS_MASK rights = 0;
    for (DWORD i = 0; i < list->AceCount; ++i)
    {
        void* entry = nullptr;
        if (!::GetAce(list, i, &entry))
            continue;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        if (allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
            ::EqualSid(const_cast<DWORD*>(&allowed->SidStart), everyone))
            rights |= allowed->Mask;
    }
    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    ::MapGenericMask(&rights, &mapping);
    return rights;
}
}

TEST(FolderTrust, OnlyTheSystemsOwnersAndAClosedListAreTrusted)
{
    const std::wstring standardUser = L"S-1-5-21-1004336348-1177238915-682003330-1001";
    const std::wstring administrator = L"S-1-5-21-1004336348-1177238915-682003330-500";
    struct Case
    {
        std::wstring descriptor;
        FolderTrust trust;
    } cases[] = {
        {L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", FolderTrust::Trusted},
        {L"O:SYD:(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;WD)", FolderTrust::Trusted},
        {L"O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464D:(A;;FA;;;SY)", FolderTrust::Trusted},
        // CREATOR OWNER stands only for an entry's maker
        {L"O:BAD:(A;OICI;FA;;;BA)(A;OICIIO;FA;;;CO)", FolderTrust::Trusted},
        // a denial takes away: it opens nothing
        {L"O:BAD:(D;OICI;FA;;;BU)(A;OICI;FA;;;BA)", FolderTrust::Trusted},
        // made first by a standard user
        {L"O:" + standardUser + L"D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", FolderTrust::ForeignOwner},
        {L"O:BUD:(A;OICI;FA;;;SY)", FolderTrust::ForeignOwner},
        // the administrator's own account: its unelevated processes may change the list
        {L"O:" + administrator + L"D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", FolderTrust::ForeignOwner},
        // the administrators' folder, but others may put entries in it or change it
        {L"O:BAD:(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;BU)", FolderTrust::OpenToOthers},
        {L"O:BAD:(A;OICI;FA;;;BA)(A;CI;0x4;;;BU)", FolderTrust::OpenToOthers},           // create folders
        {L"O:BAD:(A;OICI;FA;;;BA)(A;OICIIO;GA;;;AU)", FolderTrust::OpenToOthers},        // for what comes below
        {L"O:BAD:(A;;WD;;;" + standardUser + L")", FolderTrust::OpenToOthers},
        {L"O:BAD:(A;OICI;FA;;;BA)(A;;0x100;;;BU)", FolderTrust::OpenToOthers},           // write attributes
        {L"O:BAD:(A;OICI;FA;;;BA)(A;;0x10;;;BU)", FolderTrust::OpenToOthers},            // write extended attributes
        {L"O:BAD:(A;OICI;FA;;;BA)(A;;FA;;;" + administrator + L")", FolderTrust::OpenToOthers},
    };
    for (const Case& c : cases)
    {
        const Descriptor descriptor = FromText(c.descriptor.c_str());
        ASSERT_TRUE(descriptor);
        EXPECT_EQ(Platform::Detail::JudgeFolderSecurity(descriptor.get(), nullptr), c.trust)
            << Platform::WideToUtf8(c.descriptor);
    }

    // Under Wine, whose entries are all the running user's, that user stands for the
    // administrators; nowhere else.
    const Descriptor wineUser = Sid(administrator.c_str());
    const Descriptor wineFolder = FromText((L"O:" + administrator + L"D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" + administrator +
                                            L")(A;OICI;0x1200a9;;;WD)")
                                               .c_str());
    EXPECT_EQ(Platform::Detail::JudgeFolderSecurity(wineFolder.get(), wineUser.get()), FolderTrust::Trusted);
    EXPECT_EQ(Platform::Detail::JudgeFolderSecurity(wineFolder.get(), nullptr), FolderTrust::ForeignOwner);

    // No list at all: everyone may do anything.
    SECURITY_DESCRIPTOR open{};
    const Descriptor administrators = Sid(L"S-1-5-32-544");
    ASSERT_TRUE(::InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(::SetSecurityDescriptorOwner(&open, administrators.get(), FALSE));
    ASSERT_TRUE(::SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE));
    EXPECT_EQ(Platform::Detail::JudgeFolderSecurity(&open, nullptr), FolderTrust::OpenToOthers);
}

// A conditional entry (an allow entry with a condition, a callback entry) grants its rights
// whenever its condition holds, which its account may arrange: it counts as a plain one.
// Built here entry by entry (the text form of conditions is not read by every system).
TEST(FolderTrust, AConditionalAllowEntryCountsAsAnAllowEntry)
{
    const Descriptor users = Sid(L"S-1-5-32-545");
    const Descriptor administrators = Sid(L"S-1-5-32-544");
    for (const ACCESS_MASK rights : {static_cast<ACCESS_MASK>(FILE_ADD_FILE), static_cast<ACCESS_MASK>(FILE_GENERIC_READ)})
    {
        alignas(DWORD) BYTE buffer[512] = {};
        auto* list = reinterpret_cast<PACL>(buffer);
        ASSERT_TRUE(::InitializeAcl(list, sizeof buffer, ACL_REVISION));
        ASSERT_TRUE(::AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, administrators.get()));
        ASSERT_TRUE(::AddAccessAllowedAce(list, ACL_REVISION, rights, users.get()));
        void* entry = nullptr;
        ASSERT_TRUE(::GetAce(list, 1, &entry));
        // The same layout up to the account; the condition would follow it.
        static_cast<ACE_HEADER*>(entry)->AceType = ACCESS_ALLOWED_CALLBACK_ACE_TYPE;
        SECURITY_DESCRIPTOR descriptor{};
        ASSERT_TRUE(::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
        ASSERT_TRUE(::SetSecurityDescriptorOwner(&descriptor, administrators.get(), FALSE));
        ASSERT_TRUE(::SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE));
        EXPECT_EQ(Platform::Detail::JudgeFolderSecurity(&descriptor, nullptr),
                  rights == FILE_ADD_FILE ? FolderTrust::OpenToOthers : FolderTrust::Trusted)
            << std::hex << rights;
    }
}

// A new suite folder of an elevated run: owned by Administrators, full control for SYSTEM
// and Administrators, read and execute for Users, for what lies below too, and no entry
// of the parent's (C:\ProgramData lets Users create entries).
TEST(FolderTrust, ANewSuiteFolderGetsAClosedProtectedList)
{
    const Descriptor made(Platform::Detail::NewProtectedFolderDescriptor());
    ASSERT_TRUE(made);
    EXPECT_EQ(AsText(made.get()), L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)");
    EXPECT_EQ(Platform::Detail::JudgeFolderSecurity(made.get(), nullptr), FolderTrust::Trusted);

    // Read back from a folder made with it. (Wine keeps no list of a folder's own: it shows
    // its owner as the user the program runs as and a list of its own making, which the
    // run trusts there alone, that user standing for the administrators.)
    Testing::SuiteHome home;
    const auto folder = KorvaneCommon::SuiteFolders::Options();
    ASSERT_TRUE(KorvaneCommon::SuiteFolders::SecureFolder(folder, true).usable);
    PSECURITY_DESCRIPTOR read = nullptr;
    ASSERT_EQ(::GetNamedSecurityInfoW(folder.wstring().c_str(), SE_FILE_OBJECT,
                                      OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                      nullptr, nullptr, &read),
              static_cast<DWORD>(ERROR_SUCCESS));
    const Descriptor readBack(read);
    const std::wstring text = AsText(read);
    if (text.find(L"O:BA") == 0)
        EXPECT_EQ(text, L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)");
    else
        RecordProperty("wine_folder_descriptor", Platform::WideToUtf8(text));
}

// Saved by an elevated run, the language file gives Everyone what the next save needs, by
// any user: it is written in place, so writing it takes no right but Everyone's write
// (no delete, no rename), and no file is made beside it.
TEST(SavedLanguage, EveryUserWritesTheFileInPlace)
{
    Testing::SuiteHome home;
    Testing::LogCapture log;
    KorvaneCommon::LocalizationOptions::SaveLocale(7);
    KorvaneCommon::LocalizationOptions::SaveLocale(12);
    const auto lang = KorvaneCommon::SuiteFolders::Options() / "lang";
    EXPECT_EQ(Testing::ReadFile(lang), "12");
    EXPECT_EQ(Testing::FilesIn(lang.parent_path()).size(), 1u) << "a file beside lang";
    EXPECT_EQ(log.Text().find("[error]"), std::string::npos) << log.Text();

    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(::GetNamedSecurityInfoW(lang.wstring().c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                      nullptr, &list, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    const Descriptor keep(descriptor);
    ASSERT_NE(list, nullptr);
    const ACCESS_MASK everyone = EveryonesFileRights(list);
    // What the in-place write opens the file with (GENERIC_WRITE), and nothing of DELETE.
    EXPECT_EQ(everyone & FILE_GENERIC_WRITE, static_cast<ACCESS_MASK>(FILE_GENERIC_WRITE)) << std::hex << everyone;
    EXPECT_EQ(everyone & FILE_GENERIC_READ, static_cast<ACCESS_MASK>(FILE_GENERIC_READ)) << std::hex << everyone;
}

// In place, but never through another name of the file or into something that is not one.
TEST(SavedLanguage, AHardLinkOrAFolderAtItsNameIsRefused)
{
    Testing::SuiteHome home;
    Testing::TempFolder outside;
    Testing::LogCapture log;
    const auto lang = KorvaneCommon::SuiteFolders::Options() / "lang";
    ASSERT_TRUE(KorvaneCommon::SuiteFolders::SecureFolder(lang.parent_path(), true).usable);
    const auto target = outside.Path() / "someone else's";
    Testing::WriteFile(target, "precious");
    ASSERT_TRUE(::CreateHardLinkW(lang.wstring().c_str(), target.wstring().c_str(), nullptr)) << ::GetLastError();

    KorvaneCommon::LocalizationOptions::SaveLocale(3);
    EXPECT_EQ(Testing::ReadFile(target), "precious");
    EXPECT_NE(log.Text().find("]: can't save locale file. path=\"" + Platform::WideToUtf8(lang.wstring()) +
                              "\". error=1142\n"),
              std::string::npos)
        << log.Text();

    boost::filesystem::remove(lang);
    boost::filesystem::create_directory(lang);
    KorvaneCommon::LocalizationOptions::SaveLocale(3);
    EXPECT_TRUE(boost::filesystem::is_directory(lang));
    EXPECT_EQ(Testing::FilesIn(lang.parent_path()).size(), 0u);
}

TEST(WindowsFileAccess, DeletesOnlyARegularFile)
{
    Testing::TempFolder folder;
    const auto opened = Platform::HeldFolder::Open(folder.Path().wstring(), folder.Path().wstring());
    ASSERT_TRUE(opened);
    const std::wstring name = L"2019.01.01_10.00.00.000000_korvaneupdater_pid=1.txt";
    const auto file = folder.Path() / name;
    Testing::WriteFile(file, "old");
    EXPECT_TRUE(opened->DeleteRegularFile(name));
    EXPECT_FALSE(boost::filesystem::exists(file));

    boost::filesystem::create_directory(file);
    EXPECT_FALSE(opened->DeleteRegularFile(name));
    EXPECT_TRUE(boost::filesystem::is_directory(file));

    EXPECT_FALSE(opened->DeleteRegularFile(L"missing"));
    EXPECT_EQ(Platform::GetLastError(), Platform::kErrorFileNotFound);
}

// A library is loaded from its full path only: a bare or relative name is never searched
// for (the program's folder, the current folder and PATH are where planted files lie).
TEST(WindowsLibraries, ABareNameIsNeverSearchedFor)
{
    for (const wchar_t* name : {L"KorvaneUpdaterKernel.dll", L"kernel32.dll", L".\\\\version.dll"})
    {
        EXPECT_EQ(Platform::LoadLibraryFrom(name), nullptr) << Platform::WideToUtf8(name);
        EXPECT_EQ(Platform::GetLastError(), Platform::kErrorModNotFound);
    }
}
