#include "platform/CrashSignals.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace Platform
{
namespace
{
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

std::atomic<CrashFilter> currentFilter{nullptr};

// The crash whose report is running out of time, for the alarm's handler.
CrashInformation limitedCrash{};

void OnReportTimeOut(int)
{
    EndProcessAsCrashed(limitedCrash);
}

void RestoreDefault(int signal)
{
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void OnCrash(int signal, siginfo_t* info, void* context)
{
    CrashInformation crash{};
    crash.signal = signal;
    crash.code = info != nullptr ? info->si_code : 0;
    crash.address = info != nullptr ? info->si_addr : nullptr;
    crash.thread = static_cast<unsigned long>(::syscall(SYS_gettid));
    crash.context = context;

    if (CrashFilter filter = currentFilter.load())
        filter(&crash);

    // End the process by the same signal, so that whoever waits for it sees the crash.
    EndProcessAsCrashed(crash);
}

void InstallHandlers()
{
    for (int signal : kSignals)
    {
        struct sigaction action{};
        action.sa_sigaction = OnCrash;
        // A crash while one is handled on the same thread (in the crash reporter) reaches
        // the filter too, which then ends the process at once: a fatal signal that is
        // blocked would end it by the second signal, and an abort() there would wait for
        // good behind the first.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}
}

void PrepareThreadForCrashes()
{
    // The stack belongs to the thread: when the thread ends, whatever stack it had before
    // is put back (a sanitizer's runtime frees its own then) and ours is freed.
    struct AlternateStack
    {
        void* memory = nullptr;
        stack_t previous{};

        ~AlternateStack()
        {
            if (memory == nullptr)
                return;
            ::sigaltstack(&previous, nullptr);
            std::free(memory);
        }
    };
    static thread_local AlternateStack alternate;
    if (alternate.memory != nullptr)
        return;
    const std::size_t size = 64 * 1024;
    stack_t stack{};
    stack.ss_sp = std::malloc(size);
    if (stack.ss_sp == nullptr)
        return;
    stack.ss_size = size;
    if (::sigaltstack(&stack, &alternate.previous) == 0)
        alternate.memory = stack.ss_sp;
    else
        std::free(stack.ss_sp);
}

void SuspendCrashedThread()
{
    for (;;)
        ::pause();
}

void EndProcessAsCrashed(const CrashInformation& crash)
{
    RestoreDefault(crash.signal);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, crash.signal);
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(crash.signal);
    ::_exit(128 + crash.signal);
}

void PrepareCrashReportLimit()
{
    // Nothing to make ready: the alarm and its handler are set in the crash handler
    // (sigaction and alarm are both safe there).
}

void LimitCrashReport(const CrashInformation& crash, unsigned seconds)
{
    limitedCrash = crash;
    struct sigaction action{};
    action.sa_handler = OnReportTimeOut;
    // On whichever thread the alarm reaches, also the one in the crash reporter.
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(seconds);
}

CrashFilter SetUnhandledExceptionFilter(CrashFilter filter)
{
    const CrashFilter previous = currentFilter.exchange(filter);
    if (filter != nullptr)
    {
        PrepareThreadForCrashes();
        InstallHandlers();
    }
    else
    {
        for (int signal : kSignals)
            RestoreDefault(signal);
    }
    return previous;
}
}
