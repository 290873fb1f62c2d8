#pragma once

#include "kernel_bridge/Kernel/IDirectorSignals.h"
#include "kernel_bridge/Kernel/KernelEvents.h"
#include "simulator/kernel/Journal.h"
#include "simulator/kernel/RefCounted.h"

#include <boost/signals2/signal.hpp>

#include <memory>

namespace KernelSimulator
{
// One of the director's events: the handlers connected to it, and Raise, which journals
// the event and then calls them on the calling thread.
template <class Slot>
class DirectorEvent;

template <class... Arguments, class Function>
class DirectorEvent<boost::signals2::slot<void(Arguments...), Function>>
{
public:
    using Slot = boost::signals2::slot<void(Arguments...), Function>;

    boost::signals2::connection Connect(const Slot& slot) { return signal_.connect(slot); }

    void Raise(Journal& journal, const char* name, Arguments... arguments)
    {
        journal.Event(name, arguments...);
        signal_(arguments...);
    }

private:
    boost::signals2::signal<void(Arguments...)> signal_;
};

// The director's seventeen events (kernel_bridge/Kernel/KernelEvents.h). Connect<Name>
// journals the call; Raise<Name> takes the event's argument, if any, and is always
// called on one of the kernel's own threads.
class DirectorSignals final : public RefCounted<KorvaneUpdaterKernel::IDirectorSignals>
{
public:
    explicit DirectorSignals(std::shared_ptr<Journal> journal);

#define KORVANE_SIMULATED_EVENT(Name, Slot)                                                                       \
    boost::signals2::connection Connect##Name(const KorvaneUpdaterKernel::Slot& slot) override;                   \
    template <class... Values>                                                                                    \
    void Raise##Name(const Values&... values)                                                                     \
    {                                                                                                             \
        Name##_.Raise(*journal_, #Name, values...);                                                               \
    }
    KORVANE_KERNEL_EVENTS(KORVANE_SIMULATED_EVENT)
#undef KORVANE_SIMULATED_EVENT

private:
#define KORVANE_EVENT_MEMBER(Name, Slot) DirectorEvent<KorvaneUpdaterKernel::Slot> Name##_;
    KORVANE_KERNEL_EVENTS(KORVANE_EVENT_MEMBER)
#undef KORVANE_EVENT_MEMBER
};
}
