/*
 * Declares the kernel's event source as an interface whose connect operations are generated from
 * the rows in KernelEvents.h, so each row there becomes one pure virtual operation here.
 */
#pragma once

#include "kernel_bridge/Kernel/IObject.h"
#include "kernel_bridge/Kernel/KernelEvents.h"

#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/slot.hpp>

#include <cstdint>
#include <string>

namespace KorvaneUpdaterKernel
{
// The handler is held as a boost::function, so any callable with the signature can be connected.
template <class Signature>
using Slot = boost::signals2::slot<Signature, boost::function<Signature>>;

using NotifySlot = Slot<void()>;
using ScenarioSlot = Slot<void(std::int32_t)>;
using ComponentSlot = Slot<void(std::int32_t)>;
using PositionSlot = Slot<void(double)>;
using FlagSlot = Slot<void(bool)>;
using DescriptionSlot = Slot<void(const std::wstring&)>;
using ErrorSlot = Slot<void(const std::string&)>; // UTF-8 text

// The kernel's seventeen events (KernelEvents.h), one connect operation each. Each may
// be raised on any thread.
class IDirectorSignals : public IObject
{
public:
#define KORVANE_CONNECT_OPERATION(Name, Slot) virtual boost::signals2::connection Connect##Name(const Slot& slot) = 0;
    KORVANE_KERNEL_EVENTS(KORVANE_CONNECT_OPERATION)
#undef KORVANE_CONNECT_OPERATION

protected:
    // Protected, so no caller can delete the object through this interface.
    ~IDirectorSignals() = default;
};
}
