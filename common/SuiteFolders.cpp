/*
 * Builds the suite's folder paths from the system's special folders and passes suite folders under
 * the common application data to the platform layer, which checks them, holds them open or opens
 * them for reading. Every data subfolder is a child of Data(), so they all share one base; only
 * UserOptions uses the roaming folder instead. SecureFolder copies the platform's result field by
 * field into this module's own type, and LogSecuredFolder reports that result.
 */
#include "common/SuiteFolders.h"

#include "common/Log.h"
#include "common/PathText.h"
#include "common/Special.h"
#include "platform/HeldFolder.h"
#include "platform/SpecialFolder.h"
#include "platform/TrustedFolder.h"

namespace KorvaneCommon
{
namespace SuiteFolders
{
namespace
{
boost::filesystem::path SuiteFolder(int csidl)
{
    return PathHelper::Special::FolderPath(csidl) / "korvane" / "korvane antivirus";
}
}

boost::filesystem::path Data()
{
    return SuiteFolder(Platform::kCsidlCommonAppData);
}

boost::filesystem::path Logs()
{
    return Data() / "Logs";
}

boost::filesystem::path Options()
{
    return Data() / "Options";
}

boost::filesystem::path Statistics()
{
    return Data() / "Statistics";
}

boost::filesystem::path Crashes()
{
    return Data() / "Crashes";
}

boost::filesystem::path CleanRooms()
{
    return Data() / "CleanRooms";
}

boost::filesystem::path UserOptions()
{
    return SuiteFolder(Platform::kCsidlAppData) / "Options";
}

SecuredFolder SecureFolder(const boost::filesystem::path& folder, bool create)
{
    // Only the folders that hold the program's own files alone may be moved aside.
    const bool ownFilesOnly = folder == Logs() || folder == Crashes() || folder == CleanRooms();
    // The common application data folder is passed as the root under which the platform checks the
    // requested folder.
    const Platform::SecuredFolder secured = Platform::SecureFolder(
        PathHelper::Special::FolderPath(Platform::kCsidlCommonAppData).wstring(), folder.wstring(), create, ownFilesOnly);
    SecuredFolder result;
    result.usable = secured.usable;
    result.movedFrom = secured.movedFrom;
    result.movedTo = secured.movedTo;
    result.failed = secured.failed;
    result.error = secured.error;
    result.held = secured.held;
    result.folder = secured.folder;
    return result;
}

std::shared_ptr<Platform::HeldFolder> OpenToRead(const boost::filesystem::path& folder)
{
    return Platform::HeldFolder::Open(PathHelper::Special::FolderPath(Platform::kCsidlCommonAppData).wstring(),
                                      folder.wstring());
}

void LogSecuredFolder(const SecuredFolder& secured)
{
    // Moving aside and being unusable are checked on their own, so a folder that was moved aside
    // and still could not be used gives two error records.
    if (!secured.movedFrom.empty())
        LOG_ERROR(L"untrusted folder moved aside. path=" << PathHelper::QuotedText(secured.movedFrom)
                                                         << L". moved to=" << PathHelper::QuotedText(secured.movedTo));
    if (!secured.usable)
        LOG_ERROR(L"untrusted folder not used. path=" << PathHelper::QuotedText(secured.failed)
                                                      << L". error=" << secured.error);
}
}
}
