#pragma once

#include "kernel_bridge/KernelEventTable.h"

#include <QObject>
#include <QString>

namespace KorvaneUpdater
{
// The kernel's seventeen events as Qt signals, with the parameter names the page sees
// (KernelEventTable.h).
class QtKernelWrapperSignals : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
#define KORVANE_QT_SIGNAL(Name, Parameters, Level, ValueLabel, Latest, Silent) void Name##Signal Parameters;
    KORVANE_EVENT_HANDLING(KORVANE_QT_SIGNAL)
#undef KORVANE_QT_SIGNAL
};
}
