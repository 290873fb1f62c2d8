#pragma once

#include <thread>

namespace KorvaneUpdater
{
// The web engine keeps the page out of the platform's accessibility interface on Linux
// unless QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY is set, so a screen reader would find an
// empty document where the wizard is. Sets it for this process there (a value the person
// set is kept); on Windows the web engine exposes the page by default. Must run before the
// application object exists.
void ConfigureWebEngineAccessibility();

// Qt's accessibility bridge on Linux connects to the session bus the first time anything asks
// whether a screen reader listens, and the web engine asks on the GUI thread while the window
// is being built. Where no session bus is running, that connection starts the bus's launcher
// and waits for it to fail (4 to 20 ms here, on the way to the first screen). This makes the
// same connection on a thread of its own from when the application exists, so the bridge
// finds it made (or known to fail); a screen reader still meets the same bus. Only on the
// desktops' platforms (X11, Wayland); nothing on Windows. Made after the application object,
// and gone before it: it waits for the connection's end.
class AccessibilityBusConnection
{
public:
    AccessibilityBusConnection();
    ~AccessibilityBusConnection();
    AccessibilityBusConnection(const AccessibilityBusConnection&) = delete;
    AccessibilityBusConnection& operator=(const AccessibilityBusConnection&) = delete;

private:
    std::thread thread_;
};
}
