#include "common/RunInProgress.h"

#include "platform/ShutdownBlockReason.h"

namespace KorvaneCommon
{
namespace RunInProgress
{
void Began()
{
    Platform::SetShutdownBlockReason(kShutdownBlockReason);
}

void Ended()
{
    Platform::SetShutdownBlockReason(std::wstring());
}
}
}
