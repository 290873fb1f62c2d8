/*
 * Takes the native session-end messages out of Qt's native event stream: WM_QUERYENDSESSION is
 * answered yes and WM_ENDSESSION with zero, and Qt handles neither further.
 */
#include "platform/SessionMessages.h"

#include <QByteArray>

#include "platform/win32/WindowsApi.h"

namespace Platform
{
bool TakeSessionMessage(const QByteArray& eventType, void* message, long* result)
{
    if (eventType != "windows_generic_MSG" || message == nullptr)
        return false;
    const auto* msg = static_cast<const MSG*>(message);
    switch (msg->message)
    {
    case WM_QUERYENDSESSION:
        if (result != nullptr)
            *result = TRUE;
        return true;
    case WM_ENDSESSION:
        if (result != nullptr)
            *result = 0;
        return true;
    default:
        return false;
    }
}
}
