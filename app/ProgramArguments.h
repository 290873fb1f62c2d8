#pragma once

#include "common/ProgramVersion.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace KorvaneUpdater
{
constexpr const char* kSilentSwitch = "--silent";

// True when any argument, the program path included, is exactly "--silent".
bool HasSilentSwitch(int argc, char** argv);

// The arguments after the program path, each followed by one blank (for the log).
std::string CommandLineText(int argc, char** argv);

// The switches for deployment besides --silent. Each is exact and case-sensitive, like
// --silent; a value follows an equals sign in the same argument.
namespace Switch
{
constexpr const wchar_t* Passive = L"--passive";
constexpr const wchar_t* InstallDirectory = L"--install-dir";
constexpr const wchar_t* NoDesktopShortcut = L"--no-desktop-shortcut";
constexpr const wchar_t* Language = L"--language";
constexpr const wchar_t* LogFile = L"--log";
constexpr const wchar_t* Help[] = {L"--help", L"-h", L"/?"};
}

// What the switches ask of this run. Arguments the program does not know are left alone:
// the kernel gets the whole command line and may know them.
struct RunOptions
{
    // A window that shows the run but asks nothing (the silent switch wins over it).
    bool passive = false;
    // The usage, and nothing else.
    bool help = false;
    // The install folder of an unattended run, and the first value of the install
    // screen's field; the default when not given.
    std::optional<boost::filesystem::path> installDirectory;
    // An unattended run's desktop shortcut.
    bool desktopShortcut = true;
    // The language chosen: a locale id of the page's languages.
    std::optional<std::size_t> language;
    // A file that gets the run's records as well.
    std::optional<boost::filesystem::path> logFile;
    // One text for each switch given wrongly, which is then left out.
    std::vector<std::wstring> errors;
};

// Reads the switches from the program's arguments (the program path first, which is
// not read).
RunOptions ReadRunOptions(const std::vector<std::wstring>& arguments);

// The codes that --language takes, as a list for the person: "en, de, ...".
std::wstring LanguageCodesText();
}
