#pragma once

#include <string>

// Processes by their ids: this one's, and whether another is still running a program.
namespace Platform
{
unsigned long CurrentProcessId();

// Whether the process with this id is still running the program whose file name stem
// is given. When that cannot be told for sure, the answer is true.
bool IsProgramRunning(unsigned long processId, const std::wstring& programStem);
}
