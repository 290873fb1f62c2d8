#pragma once

#include "kernel_bridge/Kernel/KernelEvents.h"

#include <cstddef>
#include <iterator>
#include <string_view>

// What the program does with each of the kernel's events (Kernel/KernelEvents.h), one
// row each, in the same order:
//
//     EVENT(Name, Parameters, Level, ValueLabel, Latest, Silent)
//
// The window relays every event to the page as the Qt signal <Name>Signal, whose
// parameter list as the page sees it is Parameters (the kernel's argument, wide and
// narrow texts turned into QString). The GUI thread logs "emit <Name>Signal" at Level
// before the page gets the signal; where ValueLabel is not null, the line goes on with
// it and the value. Where Latest is true, only the latest value counts: of the values
// waiting on the GUI thread the page gets the last one, before any other event that came
// after it. Where Silent is true, the silent mode connects its handler On<Name>
// (app/SilentMode.cpp); it leaves the others unconnected. The names of each pair come
// from the one Name, so an event cannot be paired with another event's signal.
#define KORVANE_EVENT_HANDLING(EVENT)                                                                    \
    EVENT(NotEnoughDiskSpace,                (),                    Debug, nullptr,        false, true)  \
    EVENT(AnotherInstallationInProgress,     (),                    Debug, nullptr,        false, true)  \
    EVENT(ScenarioDetected,                  (int scenario),        Debug, nullptr,        false, true)  \
    EVENT(Interrupted,                       (),                    Debug, nullptr,        false, true)  \
    EVENT(Started,                           (),                    Debug, nullptr,        false, true)  \
    EVENT(StoppingService,                   (),                    Debug, nullptr,        false, false) \
    EVENT(ServiceStopped,                    (),                    Debug, nullptr,        false, false) \
    EVENT(ProgressComponentChanged,          (int component),       Debug, nullptr,        false, true)  \
    EVENT(ProgressPositionChanged,           (double progress),     Trace, nullptr,        true,  true)  \
    EVENT(FloatingProgress,                  (bool floating),       Trace, nullptr,        false, true)  \
    EVENT(ProgressDescriptionChanged,        (QString description), Trace, nullptr,        false, true)  \
    EVENT(Error,                             (QString description), Debug, nullptr,        false, true)  \
    EVENT(Complete,                          (),                    Debug, nullptr,        false, true)  \
    EVENT(EnablingWindowsDefender,           (bool enable),         Debug, nullptr,        false, false) \
    EVENT(EnablingWindowsFirewall,           (bool enable),         Debug, nullptr,        false, false) \
    EVENT(NoAppropriatePermissions,          (),                    Debug, nullptr,        false, false) \
    EVENT(ComponentsProgressPositionChanged, (double progress),     Debug, L". progress=", true,  false)

// KORVANE_WHEN_##Flag(code): the code where the row's flag is true, nothing where false.
#define KORVANE_WHEN_true(...) __VA_ARGS__
#define KORVANE_WHEN_false(...)

namespace KorvaneUpdater::KernelEventTable
{
#define KORVANE_EVENT_NAME(Name, ...) #Name,
inline constexpr std::string_view kKernelNames[] = {KORVANE_KERNEL_EVENTS(KORVANE_EVENT_NAME)};
inline constexpr std::string_view kHandledNames[] = {KORVANE_EVENT_HANDLING(KORVANE_EVENT_NAME)};
#undef KORVANE_EVENT_NAME

constexpr bool HandlesEveryKernelEventInOrder()
{
    if (std::size(kHandledNames) != std::size(kKernelNames))
        return false;
    for (std::size_t i = 0; i < std::size(kKernelNames); ++i)
    {
        if (kHandledNames[i] != kKernelNames[i])
            return false;
    }
    return true;
}

static_assert(HandlesEveryKernelEventInOrder(), "one row for each of the kernel's events, in the kernel's order");
}
