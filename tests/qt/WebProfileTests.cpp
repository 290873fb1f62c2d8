// The default web profile's settings.

#include "app/QtProfile.h"

#include <QWebEngineProfile>

#include <gtest/gtest.h>

TEST(QtProfile, TurnsTheHttpCacheOffAndAllowsPersistentCookies)
{
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    ASSERT_NE(profile, nullptr);
    // The opposite of each setting first, so that both must be set, not merely left alone.
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    KorvaneCommon::QtProfile::Configure();
    EXPECT_EQ(profile->httpCacheType(), QWebEngineProfile::NoCache);
    EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::AllowPersistentCookies);
}
