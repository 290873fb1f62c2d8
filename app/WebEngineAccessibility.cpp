#include "app/WebEngineAccessibility.h"

#include "common/Log.h"
#include "platform/Environment.h"
#include "platform/LastError.h"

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
}
