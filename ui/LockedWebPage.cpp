/*
 * A web page that applies the locked settings, sends its profile's requests through the shared
 * interceptor, and refuses new windows and every navigation outside the embedded page.
 */
#include "ui/LockedWebPage.h"

#include "common/Log.h"
#include "ui/EmbeddedPage.h"
#include "ui/EmbeddedRequestInterceptor.h"
#include "ui/LockedPageSettings.h"

#include <QWebEngineProfile>

namespace KorvaneUpdater
{
LockedWebPage::LockedWebPage(QObject* parent) : QWebEnginePage(parent)
{
    LockPageSettings(settings());
    // The interceptor is set on the profile, so it also covers any other page sharing that
    // profile.
    profile()->setUrlRequestInterceptor(EmbeddedRequestInterceptor::Instance());
}

bool LockedWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (EmbeddedPage::Contains(url))
        return true;
    LOG_ERROR(L"navigation refused. url=" << url.toString().toStdWString() << L" type=" << static_cast<int>(type)
                                          << L" main frame=" << isMainFrame);
    return false;
}

QWebEnginePage* LockedWebPage::createWindow(WebWindowType type)
{
    LOG_ERROR(L"new window refused. type=" << static_cast<int>(type));
    return nullptr;
}
}
