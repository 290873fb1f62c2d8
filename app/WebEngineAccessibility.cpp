#include "app/WebEngineAccessibility.h"

#include "common/Log.h"
#include "platform/Environment.h"
#include "platform/LastError.h"

#if defined(__linux__)
#include <QDBusConnection>
#include <QGuiApplication>

#include <system_error>
#endif

namespace KorvaneUpdater
{
void ConfigureWebEngineAccessibility()
{
#if defined(__linux__)
    // Set always: the web engine builds the page's accessibility tree only once Qt reports
    // an assistive-technology client, so without one it costs the start-up nothing
    // (docs/benchmarks.md), and a client started after the window still finds the page.
    static const wchar_t name[] = L"QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY";
    std::wstring value;
    if (Platform::ReadEnvironmentVariable(name, value) != 0)
    {
        LOG_DEBUG(L"web engine accessibility as set. value=" << value);
        return;
    }
    if (!Platform::WriteEnvironmentVariable(name, L"1"))
    {
        // Taken at once: writing a record may change it.
        const Platform::ErrorCode error = Platform::GetLastError();
        LOG_ERROR(L"web engine accessibility not switched on. error=" << error);
    }
#endif
}

AccessibilityBusConnection::AccessibilityBusConnection()
{
#if defined(__linux__)
    // The desktops' platforms, where the bridge is; offscreen and the like have none.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return;
    try
    {
        thread_ = std::thread([] {
            const bool connected = QDBusConnection::sessionBus().isConnected();
            LOG_DEBUG(L"session bus looked for. connected=" << connected);
        });
    }
    catch (const std::system_error& e)
    {
        // The bridge connects on its own when it first needs the bus.
        LOG_WARNING(L"session bus not looked for ahead. error=" << e.code().value());
    }
#endif
}

AccessibilityBusConnection::~AccessibilityBusConnection()
{
    if (thread_.joinable())
        thread_.join();
}
}
