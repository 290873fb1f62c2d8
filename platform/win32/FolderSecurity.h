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
    Trusted,      // owned by SYSTEM, Administrators or TrustedInstaller; no one else may write
    ForeignOwner, // owned by another account (as a folder a standard user made first, or the
                  // administrator's own account, whose unelevated processes may change its list)
    OpenToOthers, // owned as it should be, but another account may write into it, or no list at all
};

// Judges a folder's owner and access list. A granting entry counts whatever its kind: a
// conditional one may grant at any time, and an object or compound one with a write right
// is open to others whoever it names. `wineAdministrator` (null on Windows) is the
// account that stands for the administrators under Wine, which owns every entry by the
// user that runs the program and has no elevated token of its own (RunsUnderWine).
FolderTrust JudgeFolderSecurity(PSECURITY_DESCRIPTOR descriptor, PSID wineAdministrator);

// Whether the program runs under Wine (its ntdll exports wine_get_version): a system that
// enforces no owners and no access lists, so none can be judged there.
bool RunsUnderWine();

// The descriptor a new suite folder of an elevated run gets: owner Administrators;
// SYSTEM and Administrators full control, Users read and execute, each for the folder,
// its subfolders and files; protected from the parent's entries. Freed with LocalFree.
PSECURITY_DESCRIPTOR NewProtectedFolderDescriptor();
}
}
