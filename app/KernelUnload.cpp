/*
 * Destroys the kernel host under a watchdog. A helper thread waits up to kTimeToUnload on a shared
 * flag, while the calling thread destroys the host, sets the flag and wakes the watcher. If the
 * flag is still unset when the wait ends, the watcher ends the process with the given code.
 */
#include "app/KernelUnload.h"

#include "common/Log.h"
#include "kernel_bridge/KernelHost.h"
#include "platform/TerminationRequests.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace KorvaneUpdater
{
void UnloadKernel(int exitCode)
{
    struct Unloaded
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
    };
    // Shared so that the watcher's copy keeps the state alive, whichever of the two threads
    // finishes first.
    const auto unloaded = std::make_shared<Unloaded>();
    std::thread watch;
    try
    {
        watch = std::thread([unloaded, exitCode] {
            std::unique_lock<std::mutex> lock(unloaded->mutex);
            // The predicate covers spurious wakeups and a notify sent before the wait began.
            if (unloaded->changed.wait_for(lock, kTimeToUnload, [&] { return unloaded->done; }))
                return;
            LOG_ERROR(L"the kernel did not unload in time. it is left behind");
            Platform::ExitProcessNow(exitCode);
        });
    }
    catch (const std::system_error&)
    {
        // No thread to watch with: the unload goes without a time limit.
    }
    KernelHost::Destroy();
    {
        std::lock_guard<std::mutex> lock(unloaded->mutex);
        unloaded->done = true;
    }
    unloaded->changed.notify_all();
    if (watch.joinable())
        watch.join();
}
}
