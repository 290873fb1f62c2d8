#pragma once

#include <string>

// ShutdownBlockReasonCreate and ShutdownBlockReasonDestroy: the text the system shows to
// whoever logs off, restarts or shuts down while the program still needs a moment (as it
// does while a run is going and it stops the kernel at the end of the session). An empty
// text takes the reason away. Linux has no such text: it is only kept.
namespace Platform
{
void SetShutdownBlockReason(const std::wstring& reason);

// The reason in force; empty when there is none.
std::wstring GetShutdownBlockReason();
}
