#pragma once

namespace KorvaneUpdater
{
// The web engine keeps the page out of the platform's accessibility interface on Linux
// unless QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY is set, so a screen reader would find an
// empty document where the wizard is. Sets it for this process there (a value the person
// set is kept); on Windows the web engine exposes the page by default. Must run before the
// application object exists.
void ConfigureWebEngineAccessibility();
}
