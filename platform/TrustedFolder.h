#pragma once

#include "platform/HeldFolder.h"
#include "platform/LastError.h"

#include <memory>
#include <string>
#include <vector>

// The suite's data folders under the common application data folder, which standard
// users may write into as well: made safe for a privileged run before it writes into
// them, changes access in them or deletes in them.
//
// On Windows each folder from just below `root` (the system's own folder) down to
// `folder` is checked through a handle that does not follow links: it must be a folder of
// its own (not a junction, symbolic link or mount point, nor a file) and, for an elevated
// run, be owned by SYSTEM, Administrators or TrustedInstaller, with an access list that
// lets no one else write into it. The run's own account is not enough: the unelevated
// processes of the same user share it. An elevated run gives a folder of the right owner
// whose list is too open the program's own list, on the folder alone. A folder that is
// a reparse point, another's, or not a folder at all is moved aside (the entry itself is
// renamed, never what it points to) and made afresh, but only where the caller allows it
// for `folder` itself; otherwise the chain is not usable. New folders of an elevated run
// get the program's list: SYSTEM and Administrators full control, Users read and
// execute, protected from inheritance. The folders of a usable chain stay open without
// delete sharing for as long as the caller keeps `held` or `folder`, through which the
// files in `folder` are opened. A run that is not elevated
// cannot give folders that owner: it uses them as they are, but never through a reparse
// point. Here (Linux) the folders are the user's own: missing ones are made, and `folder`
// is held as a descriptor, opened through no link below `root`.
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
    // On Windows the folders of a usable chain, held open without delete sharing while
    // this (or a copy) lives: none of them can be renamed, deleted or replaced meanwhile.
    std::shared_ptr<void> held;
    // `folder` itself, held (and the folders above it with it), when it is usable and
    // exists; the files in it are opened through this.
    std::shared_ptr<HeldFolder> folder;
};

// Without `create`, missing folders are not made: what exists is checked. Only with
// `moveAside` may `folder` itself be moved aside, never a folder above it.
SecuredFolder SecureFolder(const std::wstring& root, const std::wstring& folder, bool create, bool moveAside);

// Whether an account other than the system's own could put an entry into `folder` or
// take one out of it (a link where the program writes a file it was told to): for an
// elevated run on Windows, when the folder's owner or access list is not one that
// SecureFolder trusts. Never for a run that is not elevated, nor here (Linux), where the
// stand-in build writes as its own user. A folder that exists but
// cannot be read counts as open.
bool OthersCanWriteFolder(const std::wstring& folder);

namespace Detail
{
// The folders from just below `root` down to `folder`, each as a whole path.
std::vector<std::wstring> FolderChain(const std::wstring& root, const std::wstring& folder, wchar_t separator);
}
}
