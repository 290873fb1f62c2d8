#pragma once

#include <QWebEngineProfile>

namespace KorvaneCommon
{
namespace QtProfile
{
// No HTTP cache, persistent cookies allowed.
inline void ApplySettings(QWebEngineProfile* profile)
{
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
}

// ApplySettings on the default web profile. Runs after the application object exists and
// before any web view.
void Configure();
}
}
