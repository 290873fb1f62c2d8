/*
 * Records the simulated kernel's signals as text for tests, and opens and closes a simulated
 * kernel around each test. EventRecorder connects one handler per event in the kernel's event
 * list. Each handler formats the event's name and values and appends them under a mutex, noting
 * the std::thread id and the system thread id, then wakes any waiter. SimulatorKernel::Open
 * creates parameters and a director while KORVANE_SIM is set, then attaches a recorder to the
 * director's signals. Close checks that no event came on the test's thread and releases the
 * director before the recorder; WaitUntilGone polls /proc until recorded threads have ended.
 */
#include "SimulatorTestSupport.h"

#include "kernel_bridge/Kernel/KernelEvents.h"
#include "simulator/kernel/Director.h"
#include "simulator/kernel/Journal.h"
#include "support/ScopedEnvironment.h"
#include "simulator/kernel/Parameters.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <chrono>

#include <unistd.h>

namespace SimulatorTests
{
namespace
{
// The limit for both WaitFor and WaitUntilGone: 20 seconds before either gives up.
constexpr auto kPatience = std::chrono::seconds(20);
}

const std::vector<std::string>& EventRecorder::ConnectOrder()
{
// Each entry of the event list expands to its name as a string, so this order is the list's order,
// the same one the constructor connects in.
#define KORVANE_EVENT_NAME(Name, Slot) #Name,
    static const std::vector<std::string> order = {KORVANE_KERNEL_EVENTS(KORVANE_EVENT_NAME)};
#undef KORVANE_EVENT_NAME
    return order;
}

EventRecorder::EventRecorder(KorvaneUpdaterKernel::IDirectorSignals& signals)
{
    // "Name" for an event without a value, "Name value" for one with.
    const auto record = [this](const char* name) {
        // Takes any number of values; the fold appends a space and the journal form of each, so an
        // event with no value records its bare name.
        return [this, name](const auto&... value) {
            std::string text = name;
            ((text += " " + KernelSimulator::JournalValue(value)), ...);
            Record(std::move(text));
        };
    };
// Each connection is kept in connections_ for as long as the recorder lives.
#define KORVANE_RECORD_EVENT(Name, Slot) connections_.emplace_back(signals.Connect##Name(record(#Name)));
    KORVANE_KERNEL_EVENTS(KORVANE_RECORD_EVENT)
#undef KORVANE_RECORD_EVENT
}

void EventRecorder::Record(std::string text)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The std::thread id serves AnyRaisedOn; the system thread id from gettid serves
        // ThreadIds, which WaitUntilGone looks up under /proc.
        events_.emplace_back(std::move(text), std::this_thread::get_id());
        threadIds_.insert(::gettid());
    }
    // Notified after the lock is released, so a woken waiter need not block on the mutex at once.
    recorded_.notify_all();
}

std::vector<std::string> EventRecorder::Texts() const
{
    // Copies the texts under the lock, so callers such as Values work on them without holding the
    // mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& event : events_)
        texts.push_back(event.first);
    return texts;
}

std::vector<std::string> EventRecorder::Values(const std::string& name) const
{
    std::vector<std::string> values;
    // The space keeps "Foo" from matching "FooBar"; an event recorded without a value ("Foo"
    // alone) yields nothing here.
    const std::string prefix = name + " ";
    for (const std::string& text : Texts())
    {
        if (text.compare(0, prefix.size(), prefix) == 0)
            values.push_back(text.substr(prefix.size()));
    }
    return values;
}

bool EventRecorder::AnyRaisedOn(std::thread::id thread) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& event : events_)
    {
        if (event.second == thread)
            return true;
    }
    return false;
}

std::set<pid_t> EventRecorder::ThreadIds() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return threadIds_;
}

bool EventRecorder::WaitFor(const std::string& text, std::size_t count)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is rechecked on each notification and counts whole-text matches only; false
    // means fewer than count matching events within 20 seconds.
    return recorded_.wait_for(lock, kPatience, [&] {
        std::size_t seen = 0;
        for (const auto& event : events_)
            seen += event.first == text ? 1 : 0;
        return seen >= count;
    });
}

void EventRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the events are dropped; threadIds_ keeps the threads seen before, so ThreadIds still
    // covers initialisation.
    events_.clear();
}

void SimulatorKernel::Open(const std::string& simulation,
                           const std::function<void(KorvaneUpdaterKernel::IParameters&)>& prepare)
{
    // Opening again first releases any kernel from an earlier Open.
    Close();
    Testing::ScopedEnvironment environment;
    environment.Set("KORVANE_SIM", simulation);
    parameters_ = KernelSimulator::CreateParameters();
    // ASSERT_TRUE in a void function returns from Open only, leaving the director and recorder
    // unset.
    ASSERT_TRUE(parameters_);
    // Runs before the director is created, so changes the callback makes to the parameters reach
    // the director.
    if (prepare)
        prepare(*parameters_);
    director_ = KernelSimulator::CreateDirector(parameters_);
    ASSERT_TRUE(director_);
    signals_ = director_->GetSignals();
    events_ = std::make_unique<EventRecorder>(*signals_);
}

void SimulatorKernel::Close()
{
    if (events_)
    {
        EXPECT_FALSE(events_->AnyRaisedOn(testThread_)) << "an event was raised on the caller's thread";
    }
    // The director first: its release joins the threads that may still be inside the recorder.
    director_.reset();
    signals_.reset();
    events_.reset();
    parameters_.reset();
}

void SimulatorKernel::TearDown()
{
    Close();
}

void SimulatorKernel::InitAndRun()
{
    director_->Init();
    director_->WaitForInit();
    // Cleared after WaitForInit, so only events of the run itself remain; clearing before the wait
    // could leave late initialisation events behind.
    events_->Clear();
    director_->Start();
    director_->WaitForCompletion();
}

bool ThreadExists(pid_t thread)
{
    // Linux lists each thread of this process by its system id under /proc/self/task.
    return boost::filesystem::exists("/proc/self/task/" + std::to_string(thread));
}

bool WaitUntilGone(const std::set<pid_t>& threads)
{
    // A joined thread can still be listed for a moment while the system finishes it.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Polls every 2 ms until no thread is listed or 20 seconds pass; an empty set returns true at
    // once.
    const auto anyLeft = [&] { return std::any_of(threads.begin(), threads.end(), ThreadExists); };
    while (anyLeft() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return !anyLeft();
}
}
