/*
 * Answers run-time questions from the effective user id and from environment variables that name a
 * display.
 */
#include "platform/RunConditions.h"

#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

namespace Platform
{
bool IsRunningAsAdministrator()
{
    return ::geteuid() == 0;
}

bool IsWebEngineSandboxRefused()
{
    return IsRunningAsAdministrator();
}

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as absent.
        if (value != nullptr && value[0] != '\0')
            return true;
    }
    return false;
}
}
