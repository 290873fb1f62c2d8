/*
 * Plays out the kernel's asynchronous behaviour on threads launched through threads_. Init starts
 * a detection thread, SetScenario and Interrupt may start short answer threads, and Start starts a
 * run thread or crashing threads. Each of these raises events through the shared DirectorSignals.
 * One mutex and one condition variable guard all the state. Counters of inits and runs started and
 * done let WaitForInit and WaitForCompletion wait for everything begun before the call, and
 * closing_ cuts every wait short. A run thread calls Proceed between steps, which turns a pending
 * interrupt or a closing director into the end of the run.
 */
#include "simulator/kernel/DirectorCore.h"

#include "kernel_bridge/Kernel/Scenario.h"
#include "simulator/kernel/KernelLog.h"
#include "simulator/kernel/RunScript.h"

#include <chrono>
#include <exception>
#include <thread>
#include <utility>

namespace KernelSimulator
{
namespace
{
// Which director's kernel thread, in which role, the current thread is (if any).
thread_local const void* currentCore = nullptr;
// Set by each launched job for the length of its work, so that a wait called from a handler on
// that same thread can be detected and skipped.
thread_local int currentRole = -1;

// Runs its action in the destructor, so a done counter is raised on every way out of a job,
// including an exception that Launch's job catches.
template <class Action>
class OnExit
{
public:
    explicit OnExit(Action action) : action_(std::move(action)) {}
    ~OnExit() { action_(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    Action action_;
};

// Lets a number of threads go on together once all of them have arrived.
class Barrier
{
public:
    explicit Barrier(std::uint32_t count) : left_(count) {}

    void ArriveAndWait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The left_ > 0 check keeps extra arrivals from wrapping the count below zero.
        if (left_ > 0 && --left_ == 0)
            arrived_.notify_all();
        // A thread that could not be made must not keep the others waiting for ever.
        arrived_.wait_for(lock, std::chrono::seconds(5), [this] { return left_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::uint32_t left_;
};

// Read at run time, so the write below is a real store to address zero.
int* volatile crashTarget = nullptr;

// The null check of the undefined-behaviour sanitizer would end the process before the
// store; the crash must reach the program's crash handling as it does without it.
[[gnu::noinline]] __attribute__((no_sanitize("null"))) void WriteThroughNull()
{
    *crashTarget = 1;
}

// Read at run time, so that the recursion below has a way out as far as the compiler knows.
volatile bool keepRecursing = true;

// Recurses until the thread's stack is gone; the frame's buffer keeps the compiler from
// turning the recursion into a loop.
[[gnu::noinline]] int OverflowStack(int depth)
{
    // A volatile buffer in each frame uses up stack on every level.
    volatile char frame[1024];
    frame[depth % sizeof frame] = static_cast<char>(depth);
    // Adding frame[0] uses the result after the call returns, so the call is not a tail call.
    return keepRecursing ? OverflowStack(depth + 1) + frame[0] : 0;
}

std::wstring ScenarioText(std::int32_t scenario)
{
    const wchar_t* name = KorvaneUpdaterKernel::Scenario::Name(scenario);
    // A number with no name is shown as digits.
    return name != nullptr ? std::wstring(name) : std::to_wstring(scenario);
}
}

// The three counts are copied here, and each call of Start uses them up one at a time.
DirectorCore::DirectorCore(Configuration configuration, std::shared_ptr<Log::Logger> logger,
                           boost::intrusive_ptr<DirectorSignals> signals)
    : configuration_(std::move(configuration)),
      logger_(std::move(logger)),
      signals_(std::move(signals)),
      diskFullLeft_(configuration_.diskFull),
      busyLeft_(configuration_.busy),
      startErrorsLeft_(configuration_.startError)
{
}

DirectorCore::~DirectorCore() = default;

void DirectorCore::Init()
{
    KERNEL_LOG(logger_, Log::Level::Info, L"init");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the launch, so a WaitForInit right after Init waits for this detection.
        ++initsStarted_;
    }
    // When no thread can be started, the init counts as done at once, so waiters are not stuck.
    if (!Launch(Role::Init, [this] { Detect(); }))
        InitDone();
}

void DirectorCore::WaitForInit()
{
    // Waiting here on the init thread would wait for the thread itself.
    if (IsOwnThread(Role::Init))
    {
        KERNEL_LOG(logger_, Log::Level::Warning, L"wait for init on the init thread; not waiting");
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits only for the inits started so far. With two started and one done, it waits until
    // initsDone_ reaches 2, and later Inits do not stretch the wait.
    const std::uint64_t target = initsStarted_;
    changed_.wait(lock, [&] { return closing_ || initsDone_ >= target; });
}

void DirectorCore::SetScenario(std::int32_t scenario)
{
    KERNEL_LOG(logger_, Log::Level::Info, L"set scenario=" << scenario);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored at once, so GetScenario and the next Start see it before the event is raised.
        scenario_ = scenario;
    }
    Launch(Role::Answer, [this, scenario] {
        // A real kernel detects again before it answers; the director's end cuts the wait.
        if (!Pause(1, configuration_.answerMs, false))
            return;
        KERNEL_LOG(logger_, Log::Level::Info, L"scenario detected=" << scenario);
        signals_->RaiseScenarioDetected(scenario);
    });
}

std::int32_t DirectorCore::GetScenario()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return scenario_;
}

void DirectorCore::Start()
{
    KERNEL_LOG(logger_, Log::Level::Info, L"start");
    // The crash path counts a run that never ends and skips every other setting.
    if (configuration_.crash > 0)
    {
        Crash(configuration_.crash);
        return;
    }
    // A kernel may raise an event on the caller's thread before Start returns: this one
    // fails at once, and the run is over before Start has returned.
    bool failAtOnce = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A start error is used only while no run is active. The event is raised on the caller's
        // thread and no run is counted, so WaitForCompletion does not wait.
        failAtOnce = startErrorsLeft_ > 0 && !runActive_;
        if (failAtOnce)
            --startErrorsLeft_;
    }
    if (failAtOnce)
    {
        KERNEL_LOG(logger_, Log::Level::Info, "start failed. error=" << configuration_.errorText);
        signals_->RaiseError(configuration_.errorText);
        return;
    }

    enum class Answer
    {
        Run,
        DiskFull,
        Busy
    };
    Answer answer = Answer::Run;
    std::int32_t scenario = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Both counts are of calls of Start; a full disk is found first.
        const bool diskFull = diskFullLeft_ > 0;
        const bool busy = busyLeft_ > 0;
        diskFullLeft_ -= diskFull ? 1 : 0;
        busyLeft_ -= busy ? 1 : 0;
        // A Start while a run is active is answered Busy even when the busy count is spent.
        answer = diskFull ? Answer::DiskFull : (busy || runActive_) ? Answer::Busy : Answer::Run;
        ++runsStarted_;
        // Remembered so that a later Interrupt can end the refused start.
        startRefused_ = answer != Answer::Run;
        if (answer == Answer::Run)
        {
            // A new run clears the ending and interrupt flags left by the last one.
            runActive_ = true;
            runEnding_ = false;
            interruptRequested_ = false;
        }
        scenario = scenario_;
    }

    bool launched = false;
    switch (answer)
    {
    case Answer::Run:
        launched = Launch(Role::Run, [this, scenario] { Run(scenario); });
        break;
    case Answer::DiskFull:
        KERNEL_LOG(logger_, Log::Level::Info, L"not enough disk space");
        launched = Launch(Role::Run, [this] {
            // A refusal counts as a done run but leaves runActive_ alone, because no run was made
            // active.
            OnExit done([this] { RunDone(false); });
            signals_->RaiseNotEnoughDiskSpace();
        });
        break;
    case Answer::Busy:
        KERNEL_LOG(logger_, Log::Level::Info, L"another installation in progress");
        launched = Launch(Role::Run, [this] {
            OnExit done([this] { RunDone(false); });
            signals_->RaiseAnotherInstallationInProgress();
        });
        break;
    }
    // If no thread was started, the run is counted as done at once. For a real run this also
    // clears runActive_.
    if (!launched)
        RunDone(answer == Answer::Run);
}

void DirectorCore::WaitForCompletion()
{
    if (IsOwnThread(Role::Run))
    {
        KERNEL_LOG(logger_, Log::Level::Warning, L"wait for completion on the run thread; not waiting");
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Like WaitForInit: waits for every run started up to this call, or until closing.
    const std::uint64_t target = runsStarted_;
    changed_.wait(lock, [&] { return closing_ || runsDone_ >= target; });
}

void DirectorCore::Interrupt()
{
    KERNEL_LOG(logger_, Log::Level::Info, L"interrupt");
    bool running = false;
    bool refused = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // An interrupt counts only while a run is active and not yet ending. The run thread picks
        // it up in Proceed or in its waits.
        running = runActive_ && !runEnding_;
        if (running)
            interruptRequested_ = true;
        // The refusal is used up, so a second Interrupt after it finds nothing to interrupt.
        refused = !running && startRefused_;
        startRefused_ = false;
    }
    if (running)
    {
        // Wakes a Pause or a progress wait so the run reaches Proceed sooner.
        changed_.notify_all();
        return;
    }
    // A run that has ended, or none at all, leaves nothing to stop. A start that was
    // refused is given up, which ends the wizard's run as an interruption.
    if (!refused)
    {
        KERNEL_LOG(logger_, Log::Level::Info, L"nothing to interrupt");
        return;
    }
    Launch(Role::Answer, [this] {
        KERNEL_LOG(logger_, Log::Level::Info, L"interrupted");
        signals_->RaiseInterrupted();
    });
}

void DirectorCore::Close()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    // closing_ is set before the threads are shut, so every thread that wakes sees it and returns.
    threads_.Close();
}

bool DirectorCore::Launch(Role role, std::function<void()> work)
{
    try
    {
        // The job holds a shared_ptr to the core, so the core lives until its last thread ends.
        // shared_from_this requires the core to be owned by a shared_ptr.
        auto job = [self = shared_from_this(), role, work = std::move(work)] {
            currentCore = self.get();
            currentRole = static_cast<int>(role);
            // Exceptions from the work are logged and never leave the thread.
            try
            {
                work();
            }
            catch (const std::exception& error)
            {
                KERNEL_LOG(self->logger_, Log::Level::Error, "kernel thread failed. error=" << error.what());
            }
            catch (...)
            {
                KERNEL_LOG(self->logger_, Log::Level::Error, L"kernel thread failed. error=unknown");
            }
            currentCore = nullptr;
            currentRole = -1;
        };
        // A false from Start is logged as the director closing.
        if (threads_.Start(std::move(job)))
            return true;
        KERNEL_LOG(logger_, Log::Level::Warning, L"director closing; no new kernel thread");
    }
    catch (const std::exception& error)
    {
        KERNEL_LOG(logger_, Log::Level::Error, "cannot start a kernel thread. error=" << error.what());
    }
    return false;
}

bool DirectorCore::IsOwnThread(Role role) const
{
    return currentCore == this && currentRole == static_cast<int>(role);
}

void DirectorCore::Detect()
{
    // The init counts as done on every return, including a closing director.
    OnExit done([this] { InitDone(); });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closing_)
            return;
    }
    signals_->RaiseFloatingProgress(true);
    // Not interruptible: only closing stops the detection pause.
    if (!Pause(kDetectionPauseUnits, configuration_.stepMs, false))
        return;

    // A kernel that ends a run nobody started.
    for (const EndEvent event : configuration_.initEvents)
    {
        switch (event)
        {
        case EndEvent::Complete:
            signals_->RaiseComplete();
            break;
        case EndEvent::Interrupted:
            signals_->RaiseInterrupted();
            break;
        case EndEvent::Error:
            signals_->RaiseError(configuration_.errorText);
            break;
        }
    }
    if (!configuration_.detect)
    {
        KERNEL_LOG(logger_, Log::Level::Info, L"no scenario detected");
        return;
    }
    if (!RaiseDetection(configuration_.scenario))
        return;
    // A kernel that detects again of its own accord, once the first detection's handlers
    // (a silent run's whole run) are through.
    if (configuration_.scenarioAgain)
        RaiseDetection(*configuration_.scenarioAgain);
}

// false when closing. The scenario is stored before the event, so a handler that calls GetScenario
// sees the new value.
bool DirectorCore::RaiseDetection(std::int32_t scenario)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closing_)
            return false;
        scenario_ = scenario;
    }
    KERNEL_LOG(logger_, Log::Level::Info, L"scenario detected=" << scenario);
    signals_->RaiseScenarioDetected(scenario);
    return true;
}

void DirectorCore::Run(std::int32_t scenario)
{
    // Every exit ends the run, which clears runActive_ and wakes WaitForCompletion.
    OnExit done([this] { RunDone(true); });
    const RunScript script = BuildRunScript(scenario);
    KERNEL_LOG(logger_, Log::Level::Info, L"run started. scenario=" << ScenarioText(scenario));
    // An interrupt that arrives before the run starts ends it before Started is raised.
    if (!Proceed(false))
        return;
    signals_->RaiseStarted();

    if (configuration_.progressEvents > 0)
    {
        // Proceed(true) marks the run as ending before Complete, so an Interrupt from a handler
        // finds nothing to stop.
        if (!RaiseProgressEvents() || !Proceed(true))
            return;
        KERNEL_LOG(logger_, Log::Level::Info, L"run complete");
        signals_->RaiseComplete();
        return;
    }

    const bool failing = configuration_.outcome == Outcome::Error;
    // The index runs one past the last step for the final check. With three steps, failAt 1 and
    // outcome error, step 0 is performed, then Error is raised at index 1, and steps 1 and 2 are
    // never performed.
    for (std::size_t index = 0;; ++index)
    {
        const bool failsHere = failing && index == script.failAt;
        const bool end = index == script.steps.size();
        // The check before the end or the failure is marked last, so runEnding_ is set before the
        // closing event.
        if (!Proceed(failsHere || end))
            return;
        if (failsHere)
        {
            KERNEL_LOG(logger_, Log::Level::Info, "run failed. error=" << configuration_.errorText);
            signals_->RaiseError(configuration_.errorText);
            return;
        }
        if (end)
            break;
        Perform(script.steps[index]);
    }
    KERNEL_LOG(logger_, Log::Level::Info, L"run complete");
    signals_->RaiseComplete();
}

bool DirectorCore::RaiseProgressEvents()
{
    const std::uint64_t rate = configuration_.progressRate;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t index = 0; index < configuration_.progressEvents; ++index)
    {
        if (rate > 0)
        {
            // Event i is due i/rate seconds after the start. At rate 4 the events fall at 0, 0.25,
            // 0.5 seconds and so on, whatever time the handlers take.
            const auto due = start + std::chrono::microseconds(index * 1000000 / rate);
            std::unique_lock<std::mutex> lock(mutex_);
            // Returns early on an interrupt or closing, and Proceed then acts on it.
            changed_.wait_until(lock, due, [&] { return closing_ || interruptRequested_; });
        }
        if (!Proceed(false))
            return false;
        signals_->RaiseProgressPositionChanged(static_cast<double>(index));
    }
    return true;
}

void DirectorCore::Perform(const Step& step)
{
    switch (step.kind)
    {
    case Step::Kind::StoppingService:
        KERNEL_LOG(logger_, Log::Level::Info, L"stopping service");
        signals_->RaiseStoppingService();
        break;
    case Step::Kind::ServiceStopped:
        KERNEL_LOG(logger_, Log::Level::Info, L"service stopped");
        signals_->RaiseServiceStopped();
        break;
    case Step::Kind::Component:
        KERNEL_LOG(logger_, Log::Level::Info,
                   L"component=" << KorvaneUpdaterKernel::ComponentToString(
                                        static_cast<KorvaneUpdaterKernel::ComponentId>(step.component)));
        signals_->RaiseProgressComponentChanged(step.component);
        break;
    case Step::Kind::FloatingProgress:
        signals_->RaiseFloatingProgress(false);
        break;
    case Step::Kind::Description:
        signals_->RaiseProgressDescriptionChanged(step.description);
        break;
    case Step::Kind::Position:
        signals_->RaiseProgressPositionChanged(step.position);
        break;
    case Step::Kind::ComponentsPosition:
        signals_->RaiseComponentsProgressPositionChanged(step.position);
        break;
    case Step::Kind::Pause:
        // The pause result is not used here. The next Proceed sees the interrupt or closing that
        // cut the pause short.
        Pause(step.pauseUnits, configuration_.runStepMs.value_or(configuration_.stepMs), true);
        break;
    }
}

// Returns false when the run must stop. On an interrupt it also raises Interrupted. last marks the
// run as ending.
bool DirectorCore::Proceed(bool last)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (closing_)
    {
        lock.unlock();
        KERNEL_LOG(logger_, Log::Level::Info, L"run abandoned; the director is going");
        return false;
    }
    if (interruptRequested_)
    {
        // Marked as ending before the lock is released, so further Interrupts are ignored while
        // the stop takes its time.
        runEnding_ = true;
        lock.unlock();
        // Undoing what the run did may take a while.
        std::this_thread::sleep_for(std::chrono::milliseconds(configuration_.interruptMs));
        KERNEL_LOG(logger_, Log::Level::Info, L"run interrupted");
        signals_->RaiseInterrupted();
        return false;
    }
    if (last)
        runEnding_ = true;
    return true;
}

bool DirectorCore::Pause(std::uint32_t units, std::uint32_t unitMs, bool interruptible)
{
    // Multiplied in 64 bits, so large counts such as 100000 units of 100000 ms do not overflow.
    const std::chrono::milliseconds duration(static_cast<std::uint64_t>(units) * unitMs);
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_for with a predicate returns the predicate's value. true means the pause was cut short,
    // so Pause returns false. A predicate that is already true returns at once.
    return !changed_.wait_for(lock, duration, [&] { return closing_ || (interruptible && interruptRequested_); });
}

void DirectorCore::InitDone()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++initsDone_;
    }
    changed_.notify_all();
}

void DirectorCore::RunDone(bool run)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++runsDone_;
        if (run)
        {
            runActive_ = false;
            // runEnding_ stays true, so an Interrupt after the run has ended finds nothing to
            // stop.
            runEnding_ = true;
        }
    }
    changed_.notify_all();
}

void DirectorCore::Crash(std::uint32_t threads)
{
    // The run never ends: WaitForCompletion waits for the crash.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted as started with no matching done, so WaitForCompletion waits until the crash or
        // the director's close.
        ++runsStarted_;
    }
    // The barrier makes all the threads crash together. If some are never launched, the others go
    // on after five seconds.
    auto barrier = std::make_shared<Barrier>(threads);
    const bool overflow = configuration_.crashKind == CrashKind::StackOverflow;
    for (std::uint32_t i = 0; i < threads; ++i)
    {
        Launch(Role::Answer, [barrier, overflow] {
            barrier->ArriveAndWait();
            if (overflow)
                OverflowStack(0);
            else
                WriteThroughNull();
        });
    }
}
}
