/*
 * Never claims a session message, so every one is left unhandled.
 */
#include "platform/SessionMessages.h"

namespace Platform
{
bool TakeSessionMessage(const QByteArray&, void*, long*)
{
    return false;
}
}
