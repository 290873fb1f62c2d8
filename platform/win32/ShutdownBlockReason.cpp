#include "platform/ShutdownBlockDelivery.h"

#include "platform/win32/SessionWindow.h"

namespace Platform
{
namespace Detail
{
// Only the window's own thread may set its reason.
void ApplyShutdownBlockReason()
{
    PostShutdownBlockReason();
}
}
}
