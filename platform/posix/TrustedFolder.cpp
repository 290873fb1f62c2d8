#include "platform/TrustedFolder.h"

#include "platform/TextConversion.h"

#include <sys/stat.h>

#include <cerrno>

namespace Platform
{
// The user's own folders: every missing one on the way is made, the root's too.
SecuredFolder SecureFolder(const std::wstring&, const std::wstring& folder, bool create, bool)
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
    secured.usable = true;
    return secured;
}

bool OthersCanWriteFolder(const std::wstring&)
{
    return false;
}
}
