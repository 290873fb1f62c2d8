#include "app/StartSwitches.h"

#include "common/LocalizationOptions.h"
#include "common/Log.h"
#include "common/LoggingInitialization.h"
#include "common/PathText.h"
#include "common/ProcessHelper.h"
#include "common/RunLogFile.h"
#include "platform/LastError.h"
#include "platform/TrustedFolder.h"

#include <boost/filesystem/operations.hpp>

namespace KorvaneUpdater
{
namespace
{
// A refused file leaves the run going with the log alone. The records name the file as
// it was given.
void AddRunLogFile(const boost::filesystem::path& given)
{
    // Judged and opened by its whole path: a relative name lies in the working folder,
    // which whoever started the run chose, and its folder is checked as any other's.
    boost::system::error_code completion;
    const boost::filesystem::path file = boost::filesystem::system_complete(given, completion);
    if (completion)
    {
        LOG_ERROR(L"cannot open the run's log file. path=" << PathHelper::Text(given)
                                                            << L". error=" << completion.value());
        return;
    }
    // Another account could put a link in place of the file between any check and the
    // write: an elevated run writes only into a folder that no one else can write into.
    if (Platform::OthersCanWriteFolder(file.parent_path().wstring()))
    {
        LOG_ERROR(L"the run's log file is not used: accounts other than the administrators can write into its "
                  L"folder. path="
                  << PathHelper::Text(given));
        return;
    }
    if (!Log::AddRunLogFile(file))
    {
        // Taken at once: writing a record may change it.
        const Platform::ErrorCode error = Platform::GetLastError();
        LOG_ERROR(L"cannot open the run's log file. path=" << PathHelper::Text(given) << L". error=" << error);
        return;
    }
    LogWhyTheLogFolderIsNotUsed();
}
}

void ApplyStartSwitches(const RunOptions& options, bool silent)
{
    ProcessHelper::Process::SetUnattendedRun(silent || options.passive);
    if (options.logFile)
        AddRunLogFile(*options.logFile);
    for (const std::wstring& error : options.errors)
        LOG_ERROR(error);
    if (silent && options.passive)
        LOG_INFO(L"--passive is left out: --silent runs without a window");
    if (options.language)
    {
        LOG_INFO(L"language chosen by switch. locale id=" << *options.language);
        KorvaneCommon::LocalizationOptions::SaveLocale(*options.language);
    }
}
}
