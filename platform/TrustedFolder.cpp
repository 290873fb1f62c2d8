/*
 * Lists the folders between a root and a folder below it, each as a whole path.
 */
#include "platform/TrustedFolder.h"

namespace Platform
{
namespace Detail
{
std::vector<std::wstring> FolderChain(const std::wstring& root, const std::wstring& folder, wchar_t separator)
{
    std::vector<std::wstring> chain;
    if (folder.compare(0, root.size(), root) != 0)
        return chain;
    // Root /a and folder /a/b/c give /a/b, then /a/b/c; a folder equal to root gives none.
    for (std::size_t next = root.size(); next < folder.size();)
    {
        next = folder.find(separator, next + 1);
        if (next == std::wstring::npos)
            next = folder.size();
        chain.push_back(folder.substr(0, next));
    }
    return chain;
}
}
}
