#include "platform/TrustedFolder.h"

#include "platform/TextConversion.h"

#include <sys/stat.h>

#include <cerrno>

namespace Platform
{
// The user's own folders: every missing one on the way is made, the root's too; the
// folder is then opened through no link below the root and held.
SecuredFolder SecureFolder(const std::wstring& root, const std::wstring& folder, bool create, bool)
{
    SecuredFolder secured;
    for (const std::wstring& path : Detail::FolderChain(std::wstring(), folder, L'/'))
    {
        if (!create)
            break;
        if (!path.empty() && ::mkdir(WideToFileName(path).c_str(), 0777) != 0 && errno != EEXIST)
        {
            secured.failed = path;
            secured.error = ErrorFromErrno(errno);
            return secured;
        }
    }
    secured.folder = HeldFolder::Open(root, folder);
    if (!secured.folder)
    {
        const ErrorCode error = GetLastError();
        // Without `create` a missing folder is as good as an empty one.
        if (!create && (error == kErrorFileNotFound || error == kErrorPathNotFound))
        {
            secured.usable = true;
            return secured;
        }
        secured.failed = folder;
        secured.error = error;
        return secured;
    }
    secured.held = secured.folder;
    secured.usable = true;
    return secured;
}

bool OthersCanWriteFolder(const std::wstring&)
{
    return false;
}
}
