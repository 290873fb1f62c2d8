/*
 * Lists the variables through which the environment steers Qt and its web engine. On Windows, an
 * elevated run removes them and gives Qt only the program's name.
 */
#include "app/WindowEnvironment.h"

#include "common/Log.h"
#include "platform/Environment.h"
#include "platform/LastError.h"
#include "platform/RunConditions.h"

namespace KorvaneUpdater
{
namespace WindowEnvironment
{
const std::vector<const wchar_t*>& SteeringVariables()
{
    static const std::vector<const wchar_t*> variables = {
        // The web engine: a debugging port, Chromium's switches, another renderer process,
        // the sandbox off, resources and dictionaries read from elsewhere.
        L"QTWEBENGINE_REMOTE_DEBUGGING",
        L"QTWEBENGINE_CHROMIUM_FLAGS",
        L"QTWEBENGINEPROCESS_PATH",
        L"QTWEBENGINE_DISABLE_SANDBOX",
        L"QTWEBENGINE_RESOURCES_PATH",
        L"QTWEBENGINE_LOCALES_PATH",
        L"QTWEBENGINE_DICTIONARIES_PATH",
        // Qt: where plug-ins come from, and which platform, theme and input plug-ins load.
        L"QT_PLUGIN_PATH",
        L"QT_QPA_PLATFORM_PLUGIN_PATH",
        L"QT_QPA_PLATFORM",
        L"QT_QPA_PLATFORMTHEME",
        L"QT_QPA_GENERIC_PLUGINS",
    };
    return variables;
}

namespace Detail
{
char** RemoveSteering(int& argc, char** argv, std::vector<char*>& kept)
{
    for (const wchar_t* name : SteeringVariables())
    {
        // A failed removal is logged and the loop goes on, so the other variables are still
        // removed.
        if (!Platform::RemoveEnvironmentVariable(name))
        {
            const Platform::ErrorCode error = Platform::GetLastError();
            LOG_ERROR(L"cannot remove an environment variable. name=" << name << L". error=" << error);
        }
    }
    // Qt's argument vector is the program's name and a terminating null; with argc 0 it is two
    // nulls, and argc becomes 0.
    kept.assign({argc > 0 ? argv[0] : nullptr, nullptr});
    argc = argc > 0 ? 1 : 0;
    return kept.data();
}
}

char** Prepare(int& argc, char** argv, std::vector<char*>& kept)
{
#ifdef _WIN32
    // Only an elevated run is changed; otherwise Qt gets argv and argc untouched.
    if (Platform::IsRunningAsAdministrator())
    {
        LOG_INFO(L"elevated window: Qt and the web engine get no switches and no steering variables");
        return Detail::RemoveSteering(argc, argv, kept);
    }
#else
    (void)argc;
    (void)kept;
#endif
    return argv;
}
}
}
