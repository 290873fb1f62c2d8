/*
 * Builds the usage text from the switch names, the program version, the exit code table and folder
 * paths looked up at call time. A folder lookup that throws is replaced by a description of that
 * folder, so the text is still produced when the system names none of them. ShowUsage hands the
 * finished text to the platform's message display.
 */
#include "app/Usage.h"

#include "app/ExitCode.h"
#include "app/ProgramArguments.h"
#include "common/ProcessHelper.h"
#include "common/Special.h"
#include "common/SuiteFolders.h"
#include "platform/SpecialFolder.h"
#include "platform/UserMessage.h"

#include <exception>
#include <sstream>

namespace KorvaneUpdater
{
namespace
{
// A folder's path, or what it is when the system does not name it.
template <class Lookup>
std::wstring FolderText(Lookup lookup, const wchar_t* otherwise)
{
    // Any std::exception from the lookup falls back to the description.
    try
    {
        return lookup().wstring();
    }
    catch (const std::exception&)
    {
        return otherwise;
    }
}

std::wstring ProgramName()
{
    try
    {
        // The file name of the running program's own path, falling back to a fixed name if the
        // path cannot be had.
        return ProcessHelper::Process::Path().filename().wstring();
    }
    catch (const std::exception&)
    {
        return L"korvaneupdater";
    }
}
}

std::wstring UsageText()
{
    // The same default that UnattendedInstallDirectory returns; the two must be kept in step by
    // hand.
    const std::wstring programFiles = FolderText(
        [] { return PathHelper::Special::FolderPath(Platform::kCsidlProgramFiles) / "korvane" / "korvane antivirus"; },
        L"the program files folder's korvane/korvane antivirus");
    const std::wstring logs = FolderText([] { return KorvaneCommon::SuiteFolders::Logs(); }, L"the suite's Logs folder");
    const std::wstring options = FolderText([] { return KorvaneCommon::SuiteFolders::Options(); },
                                            L"the suite's Options folder");
    const std::wstring crashes = FolderText([] { return KorvaneCommon::SuiteFolders::Data() / "Crashes"; },
                                            L"the suite's Crashes folder");

    std::wostringstream text;
    // The switch columns are aligned by the spaces in these literals, so renaming a switch shifts
    // its description out of line.
    text << L"Korvane Antivirus Updater " << kProgramVersion << L"\n\n"
         << L"Usage: " << ProgramName() << L" [" << kSilentSwitch << L" | " << Switch::Passive << L"] ["
         << Switch::InstallDirectory << L"=PATH] [" << Switch::NoDesktopShortcut << L"]\n"
         << L"           [" << Switch::Language << L"=CODE] [" << Switch::LogFile << L"=FILE]\n\n"
         << L"Without " << kSilentSwitch << L" or " << Switch::Passive
         << L" a window leads through the scenario that the installer detects\n"
         << L"(install, update, repair, removal).\n\n"
         << L"  " << kSilentSwitch << L"               no window: the detected scenario runs unattended; its outcome is\n"
         << L"                         the exit code, its events are in the log\n"
         << L"  " << Switch::Passive << L"              a window that shows the run's progress and asks nothing: the\n"
         << L"                         detected scenario starts at once, a partner offer is declined,\n"
         << L"                         and the window closes itself a few seconds after the end;\n"
         << L"                         its Cancel stays (with " << kSilentSwitch << L", no window)\n"
         << L"  " << Switch::InstallDirectory << L"=PATH     the install folder, an absolute path, in place of\n"
         << L"                         " << programFiles << L"; in the window, the first\n"
         << L"                         value of the install screen's folder\n"
         << L"  " << Switch::NoDesktopShortcut << L"  no desktop shortcut (" << kSilentSwitch << L" and " << Switch::Passive
         << L")\n"
         << L"  " << Switch::Language << L"=CODE        the language, also saved as a choice in the window saves it:\n"
         << L"                         " << LanguageCodesText() << L"\n"
         << L"  " << Switch::LogFile << L"=FILE             the run's records also go to FILE (created, or appended to; its\n"
         << L"                         folder must exist), those at Info and above whatever\n"
         << L"                         KORVANE_LOG_LEVEL says\n"
         << L"  " << Switch::Help[0] << L", " << Switch::Help[1] << L", " << Switch::Help[2]
         << L"         this text\n\n"
         << L"A switch given wrongly is an error record in the log and is left out; the run goes on.\n"
         << L"Every argument, known or not, is passed on to the install kernel.\n\n"
         << L"Exit codes:\n";
    // The exit code list comes from ExitCode::kMeanings, so a code added there appears here
    // without change.
    for (const ExitCode::Meaning& meaning : ExitCode::kMeanings)
    {
        std::wstring code = std::to_wstring(meaning.code);
        // Pads the code with spaces to six characters so the texts start in one column; a code of
        // 3 gets five spaces after it.
        code.resize(6, L' ');
        text << L"  " << code << meaning.text << L"\n";
    }
    text << L"\nFiles:\n"
         << L"  " << logs << L"\n      the log, one file per run\n"
         << L"  " << (boost::filesystem::path(options) / "lang").wstring() << L"\n      the saved language\n"
         << L"  " << crashes << L"\n      crash reports\n\n"
         << L"Environment:\n"
         << L"  KORVANE_LOG_LEVEL  Trace, Debug, Info, Warning, Error (the default) or Fatal\n";
    return text.str();
}

void ShowUsage()
{
    Platform::ShowUserMessage(L"Korvane Antivirus Updater", UsageText());
}
}
