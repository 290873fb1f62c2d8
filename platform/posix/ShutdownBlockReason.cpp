#include "platform/ShutdownBlockDelivery.h"

namespace Platform
{
namespace Detail
{
// The session's end reaches the program as SIGTERM here, with no text to show.
void ApplyShutdownBlockReason()
{
}
}
}
