#pragma once

#include <chrono>

namespace KorvaneUpdater
{
// How long the kernel may take to go at the end of the program (its director's last
// Release and the library's unload, which stop its own threads): then it is left behind.
constexpr std::chrono::seconds kTimeToUnload{20};

// Destroys the kernel host. When that has not returned after kTimeToUnload, the process
// ends there with `exitCode`, the run's recorded code: a kernel stuck in its unload must
// not keep a finished run from ending.
void UnloadKernel(int exitCode);
}
