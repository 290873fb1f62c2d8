#pragma once

#include <QWebEngineSettings>

namespace KorvaneUpdater
{
// What the wizard's page may not do: reach remote or local files from its own content,
// open windows, read the clipboard, run insecure content, raise its window, run plug-ins
// or the PDF viewer, go full screen, capture the screen or prefetch names. Kept apart from
// LockedWebPage, which also holds the page's navigation rules, so that the start-up
// benchmark's bare window can set the same, and only these.
inline void LockPageSettings(QWebEngineSettings* s)
{
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
}
}
