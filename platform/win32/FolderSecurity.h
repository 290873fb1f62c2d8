#pragma once

#include "platform/win32/WindowsApi.h"

// The security side of the trusted suite folders (platform/TrustedFolder.h), kept apart so
// that the decision can be tested on descriptors built in memory.
namespace Platform
{
namespace Detail
{
enum class FolderTrust
{
    Trusted,      // owned by SYSTEM, Administrators, TrustedInstaller or the run's account; no one else may write
    ForeignOwner, // owned by another account (as a folder a standard user made first)
    OpenToOthers, // owned as it should be, but another account may write into it, or no list at all
};

// Judges a folder's owner and access list. `account` is the run's own account (the
// user of its token), trusted as an owner and in the list like the system's.
FolderTrust JudgeFolderSecurity(PSECURITY_DESCRIPTOR descriptor, PSID account);

// The descriptor a new suite folder of an elevated run gets: owner Administrators;
// SYSTEM and Administrators full control, Users read and execute, each for the folder,
// its subfolders and files; protected from the parent's entries. Freed with LocalFree.
PSECURITY_DESCRIPTOR NewProtectedFolderDescriptor();
}
}
