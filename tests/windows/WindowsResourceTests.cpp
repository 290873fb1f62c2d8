// The program's resources as Windows and deployment tools read them from the built file:
// its version information, its application manifest and its icon.

#include "common/ProgramVersion.h"
#include "platform/TextConversion.h"
#include "support/TextFile.h"

#include "platform/win32/WindowsApi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr WORD kIconImage = 3;
constexpr WORD kIconGroup = 14;
constexpr WORD kManifest = 24;

std::wstring ProgramFile()
{
    std::wstring file = Platform::Utf8ToWide(KORVANE_BIN_DIR "/korvaneupdater.exe");
    for (wchar_t& c : file)
        if (c == L'/')
            c = L'\\';
    return file;
}

// The program's version text with dots in place of its commas.
std::string DottedVersion()
{
    std::string version = KorvaneUpdater::kProgramVersion;
    for (char& c : version)
        if (c == ',')
            c = '.';
    return version;
}

std::string VersionOf(DWORD high, DWORD low)
{
    return std::to_string(HIWORD(high)) + "," + std::to_string(LOWORD(high)) + "," + std::to_string(HIWORD(low)) + "," +
           std::to_string(LOWORD(low));
}

// The program loaded as a file of resources only (nothing of it runs).
struct ResourceFile
{
    ResourceFile() : module(LoadLibraryExW(ProgramFile().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~ResourceFile()
    {
        if (module)
            FreeLibrary(module);
    }
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    // A resource of a numbered type (3 an icon's image, 14 an icon group, 24 a manifest).
    std::string Resource(WORD type, WORD id) const
    {
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
        if (!found)
            return {};
        HGLOBAL loaded = LoadResource(module, found);
        const char* bytes = static_cast<const char*>(LockResource(loaded));
        return bytes ? std::string(bytes, SizeofResource(module, found)) : std::string();
    }

    HMODULE module;
};
}

TEST(ProgramResources, TheVersionInformationIsTheProgramsVersion)
{
    const std::wstring program = ProgramFile();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    ASSERT_NE(size, 0u) << GetLastError();
    std::vector<unsigned char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, data.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(VersionOf(fixed->dwFileVersionMS, fixed->dwFileVersionLS), KorvaneUpdater::kProgramVersion);
    EXPECT_EQ(VersionOf(fixed->dwProductVersionMS, fixed->dwProductVersionLS), KorvaneUpdater::kProgramVersion);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // The texts Explorer's details show, in the language the file declares.
    struct Translation
    {
        WORD language;
        WORD codePage;
    }* translations = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length));
    ASSERT_GE(length, sizeof(Translation));
    wchar_t block[64];
    swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translations[0].language, translations[0].codePage);
    const auto text = [&](const wchar_t* name) {
        wchar_t* value = nullptr;
        UINT characters = 0;
        if (!VerQueryValueW(data.data(), (std::wstring(block) + name).c_str(), reinterpret_cast<void**>(&value), &characters))
            return std::string("(none)");
        return Platform::WideToUtf8(std::wstring(value));
    };
    EXPECT_EQ(text(L"ProductName"), "Korvane Antivirus");
    EXPECT_EQ(text(L"CompanyName"), "Korvane");
    EXPECT_EQ(text(L"FileDescription"), "Korvane Antivirus Updater");
    EXPECT_EQ(text(L"OriginalFilename"), "korvaneupdater.exe");
    EXPECT_EQ(text(L"FileVersion"), DottedVersion());
    EXPECT_EQ(text(L"ProductVersion"), DottedVersion());
}

TEST(ProgramResources, TheManifestAsksForAdministratorRightsOnWindows10And11)
{
    const ResourceFile file;
    ASSERT_NE(file.module, nullptr) << GetLastError();
    const std::string manifest = file.Resource(kManifest, 1);
    ASSERT_FALSE(manifest.empty());
    for (const std::string& expected :
         {std::string("<requestedExecutionLevel level=\"requireAdministrator\" uiAccess=\"false\"/>"),
          std::string("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"),
          // Qt 5's own awareness, which the window's high-DPI scaling works with.
          std::string(">PerMonitor</dpiAwareness>"), std::string(">true/pm</dpiAware>"),
          std::string("version=\"" + DottedVersion() + "\"")})
        EXPECT_NE(manifest.find(expected), std::string::npos) << expected << "\n" << manifest;
    EXPECT_EQ(manifest.find("asInvoker"), std::string::npos);
}

TEST(ProgramResources, TheProgramsIconIsTheWindowsIcon)
{
    const ResourceFile file;
    ASSERT_NE(file.module, nullptr) << GetLastError();
    // The icon group lists each image's size; the window's icon file the same, in the same order.
    const std::string group = file.Resource(kIconGroup, 1);
    const std::string icon = Testing::ReadFile(KORVANE_WINDOW_ICON);
    ASSERT_GE(group.size(), 6u);
    ASSERT_GE(icon.size(), 6u);
    const auto count = [](const std::string& header) {
        return static_cast<unsigned>(static_cast<unsigned char>(header[4]) | static_cast<unsigned char>(header[5]) << 8);
    };
    ASSERT_EQ(count(group), count(icon));
    ASSERT_GT(count(icon), 0u);
    // An entry is 14 bytes in the group, 16 in the file: both begin with the same 12 (size,
    // colours, bytes); then the group names the image's resource, the file its offset.
    const auto number = [](const std::string& bytes, std::size_t at, int width) {
        std::uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return value;
    };
    for (unsigned i = 0; i < count(icon); ++i)
    {
        ASSERT_GE(group.size(), 6 + 14 * (i + 1));
        ASSERT_GE(icon.size(), 6 + 16 * (i + 1));
        EXPECT_EQ(group.substr(6 + 14 * i, 12), icon.substr(6 + 16 * i, 12)) << "image " << i;
        const std::string image = file.Resource(kIconImage, static_cast<WORD>(number(group, 6 + 14 * i + 12, 2)));
        const std::uint32_t size = number(icon, 6 + 16 * i + 8, 4);
        const std::uint32_t offset = number(icon, 6 + 16 * i + 12, 4);
        EXPECT_EQ(image, icon.substr(offset, size)) << "image " << i;
    }
    // And the image Windows picks for the program's file is there to load.
    EXPECT_NE(LoadImageW(file.module, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0), nullptr);
}
