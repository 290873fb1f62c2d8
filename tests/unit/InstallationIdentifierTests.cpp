/*
 * Checks InstallationIdentifier::Decode and Read. Decode takes the first whitespace-delimited word
 * of a text, keeps only its hexadecimal digits, decrypts them as AES-128-CBC blocks and returns
 * the plaintext as a wide string. Read does the same for the installation file under the suite's
 * data folder. Every failure, from bad digits to bad padding, gives an empty string rather than
 * partial output. Read stays silent for a missing or undecodable file and logs only when it
 * refuses a file larger than 4096 bytes.
 */
#include "common/InstallationIdentifier.h"
#include "support/LogCapture.h"
#include "support/SuiteHome.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cctype>
#include <string>

using namespace KorvaneCommon;

namespace
{
// Made with the documented key and initialisation vector by a tool of its own:
//   printf '%s' TEXT | openssl enc -aes-128-cbc -K 7609d270... -iv 559334b5... | xxd -p
const std::string kGuid = "f19d2bb86e4a92e9a09f6f21e77bd2f9d4f0899eb9efbf340281a3220ab25295"
                          "f7b3205946ed2e45137de23ff78c9645"; // 3F2504E0-4F89-11D3-9A0C-0305E82C3301
// 64 digits are 32 bytes, two blocks: the 16-byte plaintext fills one block, so openssl's padding
// takes a whole second block.
const std::string kSixteen = "f92b8aff320c4142d2553136f03b784ee106c4cb7862e70848bfa4aa72035409"; // 0123456789abcdef
// 32 digits, one block: an eight-byte plaintext plus eight bytes of padding.
const std::string kUtf8 = "78b8ea394f36492816a35cac8c6254fc"; // "Ger\xC3\xA4t-7"
// Its bytes read as the writer's narrow encoding: UTF-8 here, the ANSI code page on
// Windows (which reads the two bytes of the a-umlaut as two characters unless it is UTF-8).
#ifdef _WIN32
const std::wstring kUtf8Identifier = ::GetACP() == CP_UTF8 ? L"Ger\u00e4t-7" : [] {
    // Sixteen characters hold the eight bytes plus the terminator, even in a single-byte code
    // page.
    wchar_t wide[16] = {};
    ::MultiByteToWideChar(CP_ACP, 0, "Ger\xC3\xA4t-7", -1, wide, 16);
    return std::wstring(wide);
}();
#else
const std::wstring kUtf8Identifier = L"Ger\u00e4t-7";
#endif

// The cast to unsigned char comes first because toupper on a negative char value, such as a byte
// above 0x7F, is undefined.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
}

TEST(InstallationIdentifier, DecodesTheFirstWord)
{
    struct Case
    {
        const char* name;
        std::string content;
        const wchar_t* identifier;
    } cases[] = {
        {"lower case", kGuid, L"3F2504E0-4F89-11D3-9A0C-0305E82C3301"},
        {"upper case", Upper(kGuid), L"3F2504E0-4F89-11D3-9A0C-0305E82C3301"},
        {"a whole padding block", kSixteen, L"0123456789abcdef"},
        {"a plaintext in the system's narrow encoding", kUtf8, kUtf8Identifier.c_str()},
        {"leading white space and a line end", " \t\r\n" + kSixteen + "\r\n", L"0123456789abcdef"},
        {"only the first word", kSixteen + "\n" + kGuid + " more text", L"0123456789abcdef"},
        {"garbage between the digits is skipped",
         "f9-2b:8a" + std::string(1, '\0') + "ff320c4142d2553136f03b784ee1zz06c4cb7862e70848bfa4aa72035409\xFF",
         L"0123456789abcdef"},
        {"empty", "", L""},
        {"white space only", " \n\t ", L""},
        {"no hexadecimal digits", "identifier", L""},
    };
    // In the garbage row the NUL, the punctuation, the 'zz' and the trailing 0xFF are dropped, and
    // the remaining digits are exactly those of kSixteen.
    for (const Case& c : cases)
        EXPECT_EQ(InstallationIdentifier::Decode(c.content), c.identifier) << c.name;
}

TEST(InstallationIdentifier, NeverReturnsPartOfAFailedDecryption)
{
    struct Case
    {
        const char* name;
        std::string content;
    } cases[] = {
        {"length not a multiple of the block", kGuid + "abcd"},
        {"one digit short", kGuid.substr(0, kGuid.size() - 1)},
        {"the last block missing", kGuid.substr(0, 64)},
        {"padding byte out of range", kSixteen.substr(0, 30) + "4f" + kSixteen.substr(32)},
        {"padding bytes that disagree", kSixteen.substr(0, 28) + "794e" + kSixteen.substr(32)},
        {"less than a block", kSixteen.substr(0, 16)},
    };
    // In CBC a byte changed in one ciphertext block changes the same byte of the next block's
    // plaintext. Editing digits 30 and 31 of kSixteen therefore alters the final padding byte, and
    // editing digits 28 to 31 alters the last two. Cutting kGuid to 64 digits makes a data block
    // the last one, so its end is read as padding.
    for (const Case& c : cases)
        EXPECT_EQ(InstallationIdentifier::Decode(c.content), L"") << c.name;
}

TEST(InstallationIdentifier, ReadsTheStatisticsFileQuietly)
{
    Testing::SuiteHome home;
    Testing::LogCapture log;
    // The same path Read builds under SuiteHome's data folder; the test writes it directly.
    const auto file = home.Data() / "korvane" / "korvane antivirus" / "Statistics" / "installation";

    EXPECT_EQ(InstallationIdentifier::Read(), L"") << "no file";
    Testing::WriteFile(file, kGuid + "\n");
    EXPECT_EQ(InstallationIdentifier::Read(), L"3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    // Dropping the first two digits leaves 47 bytes, not a whole number of blocks; this still logs
    // nothing.
    Testing::WriteFile(file, kGuid.substr(2));
    EXPECT_EQ(InstallationIdentifier::Read(), L"");
    // Trailing newlines bring the file to exactly 4096 bytes, the largest size accepted.
    Testing::WriteFile(file, kGuid + std::string(4096 - kGuid.size(), '\n'));
    EXPECT_EQ(InstallationIdentifier::Read(), L"3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    EXPECT_EQ(log.Text(), "");

    // Anything larger than a few KiB is not such a file: refused, and logged.
    Testing::WriteFile(file, kGuid + std::string(4097 - kGuid.size(), '\n'));
    EXPECT_EQ(InstallationIdentifier::Read(), L"");
    EXPECT_NE(log.Text().find("]: file too large. path=\"" + file.string() + "\". size limit=4096\n"),
              std::string::npos)
        << log.Text();
}
