/*
 * Keeps the reason under a mutex and hands it to the system only when it changes.
 */
#include "platform/ShutdownBlockReason.h"

#include "platform/ShutdownBlockDelivery.h"

#include <mutex>

namespace Platform
{
namespace
{
std::mutex reasonMutex;
std::wstring currentReason;
}

void SetShutdownBlockReason(const std::wstring& reason)
{
    {
        std::lock_guard<std::mutex> lock(reasonMutex);
        if (reason == currentReason)
            return;
        currentReason = reason;
    }
    // Outside the lock, since the delivery reads the reason back through GetShutdownBlockReason,
    // which takes the same mutex.
    Detail::ApplyShutdownBlockReason();
}

std::wstring GetShutdownBlockReason()
{
    std::lock_guard<std::mutex> lock(reasonMutex);
    return currentReason;
}
}
