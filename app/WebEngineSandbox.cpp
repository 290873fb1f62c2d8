/*
 * Switches the web engine sandbox off through its environment variable only when the platform
 * reports it refused.
 */
#include "app/WebEngineSandbox.h"

#include "common/Log.h"
#include "platform/Environment.h"
#include "platform/RunConditions.h"

namespace KorvaneUpdater
{
void ConfigureWebEngineSandbox()
{
    if (!Platform::IsWebEngineSandboxRefused())
        return;
    Platform::WriteEnvironmentVariable(L"QTWEBENGINE_DISABLE_SANDBOX", L"1");
    LOG_INFO(L"running as root. web engine sandbox switched off");
}
}
