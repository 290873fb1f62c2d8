#pragma once

// The side of the shutdown block reason that each system implements: it hands the
// reason in force (GetShutdownBlockReason) to the system.
namespace Platform
{
namespace Detail
{
void ApplyShutdownBlockReason();
}
}
