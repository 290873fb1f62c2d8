#pragma once

#include "platform/LastError.h"

#include <string>
#include <vector>

// The suite's data folders under the common application data folder, which standard
// users may write into as well: made safe for a privileged run before it writes into
// them, changes access in them or deletes in them.
//
// On Windows each folder from just below `root` (the system's own folder) down to
// `folder` is checked: it must be a folder of its own (not a junction, symbolic link or
// mount point, nor a file) and, for an elevated run, be owned by SYSTEM, Administrators,
// TrustedInstaller or the run's own account, with an access list that lets no one else
// write into it. An elevated run gives a folder whose access list is too open the
// program's own list; a folder that is a reparse point, another's, or not a folder at all
// is moved aside (the entry itself is renamed, never what it points to) and made afresh.
// New folders of an elevated run get the program's list: SYSTEM and Administrators full
// control, Users read and execute, protected from inheritance. A run that is not
// elevated cannot give folders that owner: it uses them as they are, but never through a
// reparse point. Here (Linux) the folders are the user's own: missing ones are made.
namespace Platform
{
struct SecuredFolder
{
    bool usable = false;
    // The folder that could not be made trustworthy (empty when usable), with the error.
    std::wstring failed;
    ErrorCode error = kErrorSuccess;
    // Where an untrustworthy folder was moved aside to, and from where (empty if none).
    std::wstring movedFrom;
    std::wstring movedTo;
};

// Without `create`, missing folders are not made: what exists is checked.
SecuredFolder SecureFolder(const std::wstring& root, const std::wstring& folder, bool create);

namespace Detail
{
// The folders from just below `root` down to `folder`, each as a whole path.
std::vector<std::wstring> FolderChain(const std::wstring& root, const std::wstring& folder, wchar_t separator);
}
}
