#pragma once

// The kernel's seventeen events, one row each, in the order of IDirectorSignals'
// connect operations:
//
//     EVENT(Name, Slot)
//
// stands for the operation Connect<Name>, which takes a handler of the type Slot
// (IDirectorSignals.h: NotifySlot takes no argument, the others one). Everything
// written about the events per event is made from these rows.
#define KORVANE_KERNEL_EVENTS(EVENT)                          \
    EVENT(NotEnoughDiskSpace,                NotifySlot)      \
    EVENT(AnotherInstallationInProgress,     NotifySlot)      \
    EVENT(ScenarioDetected,                  ScenarioSlot)    \
    EVENT(Interrupted,                       NotifySlot)      \
    EVENT(Started,                           NotifySlot)      \
    EVENT(StoppingService,                   NotifySlot)      \
    EVENT(ServiceStopped,                    NotifySlot)      \
    EVENT(ProgressComponentChanged,          ComponentSlot)   \
    EVENT(ProgressPositionChanged,           PositionSlot)    \
    EVENT(FloatingProgress,                  FlagSlot)        \
    EVENT(ProgressDescriptionChanged,        DescriptionSlot) \
    EVENT(Error,                             ErrorSlot)       \
    EVENT(Complete,                          NotifySlot)      \
    EVENT(EnablingWindowsDefender,           FlagSlot)        \
    EVENT(EnablingWindowsFirewall,           FlagSlot)        \
    EVENT(NoAppropriatePermissions,          NotifySlot)      \
    EVENT(ComponentsProgressPositionChanged, PositionSlot)
