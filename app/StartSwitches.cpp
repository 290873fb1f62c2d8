#include "app/StartSwitches.h"

#include "common/LocalizationOptions.h"
#include "common/Log.h"
#include "common/PathText.h"
#include "common/ProcessHelper.h"
#include "common/RunLogFile.h"
#include "platform/LastError.h"

namespace KorvaneUpdater
{
void ApplyStartSwitches(const RunOptions& options, bool silent)
{
    ProcessHelper::Process::SetUnattendedRun(silent || options.passive);
    if (options.logFile && !Log::AddRunLogFile(*options.logFile))
    {
        // Taken at once: writing a record may change it.
        const Platform::ErrorCode error = Platform::GetLastError();
        LOG_ERROR(L"cannot open the run's log file. path=" << PathHelper::Text(*options.logFile) << L". error=" << error);
    }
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
