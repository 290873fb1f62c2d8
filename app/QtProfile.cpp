/*
 * Applies ApplySettings to the default web-engine profile, logging and returning when there is
 * none.
 */
#include "app/QtProfile.h"

#include "common/Log.h"

namespace KorvaneCommon
{
namespace QtProfile
{
void Configure()
{
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (profile == nullptr)
    {
        LOG_ERROR(L"no qwebengine profile");
        return;
    }
    ApplySettings(profile);
}
}
}
