/*
 * Reports conditions of the run: whether the token is in Administrators, and fixed answers for the
 * web engine sandbox and the display.
 */
#include "platform/RunConditions.h"

#include "platform/win32/WindowsApi.h"

namespace Platform
{
bool IsRunningAsAdministrator()
{
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!::AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                                    0, 0, 0, &administrators))
        return false;
    BOOL member = FALSE;
    // A null token means the calling thread's effective one, so a filtered, unelevated
    // administrator token is not a member.
    if (!::CheckTokenMembership(nullptr, administrators, &member))
        member = FALSE;
    ::FreeSid(administrators);
    return member != FALSE;
}

bool IsWebEngineSandboxRefused()
{
    return false;
}

// A desktop is always there to open windows on.
bool HasDisplay()
{
    return true;
}
}
