/*
 * Defines the Connect<Name> method of each director event: it writes "call Connect<Name>" to the
 * journal, then attaches the handler to that event's member, whose Raise later journals and calls
 * it.
 */
#include "simulator/kernel/DirectorSignals.h"

namespace KernelSimulator
{
DirectorSignals::DirectorSignals(std::shared_ptr<Journal> journal) : RefCounted(std::move(journal))
{
}

// One definition per entry of KORVANE_KERNEL_EVENTS; the journal line is written before the
// handler is connected.
#define KORVANE_SIMULATED_CONNECT(Name, Slot)                                                                     \
    boost::signals2::connection DirectorSignals::Connect##Name(const KorvaneUpdaterKernel::Slot& slot)            \
    {                                                                                                             \
        journal_->Call("Connect" #Name);                                                                          \
        return Name##_.Connect(slot);                                                                             \
    }
KORVANE_KERNEL_EVENTS(KORVANE_SIMULATED_CONNECT)
#undef KORVANE_SIMULATED_CONNECT
}
