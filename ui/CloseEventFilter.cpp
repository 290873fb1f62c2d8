/*
 * Reports a native message as handled when either platform test claims it, so Qt never dispatches
 * that message to its windows.
 */
#include "ui/CloseEventFilter.h"

#include "platform/CloseShortcut.h"
#include "platform/SessionMessages.h"

namespace QtCommon
{
CloseEventFilter::CloseEventFilter() = default;

CloseEventFilter::~CloseEventFilter() = default;

bool CloseEventFilter::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    // The session test runs only when the shortcut test says no.
    return Platform::IsCloseShortcut(eventType, message) || Platform::TakeSessionMessage(eventType, message, result);
}
}
