/*
 * Turns the program's arguments into RunOptions and log text. ReadRunOptions walks the arguments
 * once. Exact switches set flags, and name=value switches are split by ValueOf and checked. A
 * switch given wrongly adds a text to options.errors through Malformed and leaves its option as it
 * was. Arguments that match no switch add nothing. HasSilentSwitch and CommandLineText work on the
 * raw narrow argv instead.
 */
#include "app/ProgramArguments.h"

#include "app/PageLanguages.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace KorvaneUpdater
{
bool HasSilentSwitch(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i)
    {
        // Null entries are skipped rather than compared.
        if (argv[i] != nullptr && std::strcmp(argv[i], kSilentSwitch) == 0)
            return true;
    }
    return false;
}

std::string CommandLineText(int argc, char** argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i)
    {
        if (argv[i] != nullptr)
            text += argv[i];
        // A null argument still adds its blank, so there are always argc - 1 blanks; for example,
        // {prog, "a", "b"} gives "a b ".
        text += ' ';
    }
    return text;
}

namespace
{
// The value of "name=value" in `argument`; false when the argument is another.
bool ValueOf(const std::wstring& argument, const wchar_t* name, std::wstring& value)
{
    const std::size_t length = std::wcslen(name);
    // With name --log: "--log=x" gives x, "--logfile=x" fails the equals check, "--log=" gives an
    // empty value, and a bare "--log" fails on size and reaches the missing-value branch of
    // ReadRunOptions.
    if (argument.compare(0, length, name) != 0 || argument.size() <= length || argument[length] != L'=')
        return false;
    value = argument.substr(length + 1);
    return true;
}

bool EqualsIgnoringAsciiCase(const std::wstring& a, const wchar_t* b)
{
    const std::size_t length = std::wcslen(b);
    if (a.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
    {
        // Only A to Z fold, so "EN" matches "en", but any other letter must match exactly.
        const wchar_t x = a[i] >= L'A' && a[i] <= L'Z' ? a[i] - L'A' + L'a' : a[i];
        const wchar_t y = b[i] >= L'A' && b[i] <= L'Z' ? b[i] - L'A' + L'a' : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Why a text is no install folder, or empty when it is one. A deployment tool runs the
// program from a folder of its own choosing, so the path must not depend on it.
std::wstring InstallFolderFault(const std::wstring& text)
{
    if (text.empty())
        return L"the folder is empty";
    // A backslash before the closing quotation mark on Windows keeps the mark in the argument.
    if (text.find(L'"') != std::wstring::npos)
        return L"the folder has a quotation mark in it";
    // A control character here is anything below 0x20, or DEL (0x7f).
    if (std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || c == 0x7f; }))
        return L"the folder has a control character in it";
    if (!boost::filesystem::path(text).is_absolute())
        return L"the folder is not an absolute path";
    return {};
}

// The argument as log text: a byte of it that is not UTF-8 as U+FFFD, which the log can hold.
void Malformed(RunOptions& options, const std::wstring& argument, const std::wstring& why, const wchar_t* instead)
{
    const std::wstring text = Platform::Utf8ToWide(Platform::WideToFileName(argument));
    // Each refused switch is one entry: the cleaned argument, why it was refused, and what happens
    // instead.
    options.errors.push_back(L"malformed switch. argument=" + text + L". " + why + L"; " + instead);
}
}

std::wstring LanguageCodesText()
{
    std::wstring codes;
    for (const PageLanguage& row : kPageLanguages)
        codes += (codes.empty() ? L"" : L", ") + std::wstring(row.code);
    return codes;
}

RunOptions ReadRunOptions(const std::vector<std::wstring>& arguments)
{
    RunOptions options;
    for (std::size_t i = 1; i < arguments.size(); ++i)
    {
        const std::wstring& argument = arguments[i];
        std::wstring value;
        // Order matters: the bare --install-dir, --language and --log reach the missing-value
        // branch only because ValueOf has already rejected them.
        if (argument == Switch::Passive)
            options.passive = true;
        else if (argument == Switch::NoDesktopShortcut)
            options.desktopShortcut = false;
        else if (std::find(std::begin(Switch::Help), std::end(Switch::Help), argument) != std::end(Switch::Help))
            options.help = true;
        else if (ValueOf(argument, Switch::InstallDirectory, value))
        {
            const std::wstring fault = InstallFolderFault(value);
            // A later valid --install-dir overrides an earlier one, while a faulty one leaves any
            // earlier value in place; --language behaves the same way.
            if (fault.empty())
                options.installDirectory = boost::filesystem::path(value);
            else
                Malformed(options, argument, fault, L"the default folder is used");
        }
        else if (ValueOf(argument, Switch::Language, value))
        {
            const auto row = std::find_if(std::begin(kPageLanguages), std::end(kPageLanguages),
                                          [&](const PageLanguage& r) { return EqualsIgnoringAsciiCase(value, r.code); });
            if (row != std::end(kPageLanguages))
                options.language = row->id;
            else
                Malformed(options, argument, L"the language is none of " + LanguageCodesText(),
                          L"the language is not changed");
        }
        else if (ValueOf(argument, Switch::LogFile, value))
        {
            // Only emptiness is checked: a relative log path is accepted.
            if (!value.empty())
                options.logFile = boost::filesystem::path(value);
            else
                Malformed(options, argument, L"the file is empty", L"no other log file is written");
        }
        else if (argument == Switch::InstallDirectory || argument == Switch::Language || argument == Switch::LogFile)
            Malformed(options, argument, L"the value is missing (" + argument + L"=...)", L"the switch is left out");
        else if (ValueOf(argument, Switch::Passive, value) || ValueOf(argument, Switch::NoDesktopShortcut, value))
            Malformed(options, argument, L"the switch takes no value", L"the switch is left out");
    }
    return options;
}
}
