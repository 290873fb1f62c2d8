/*
 * Hands signals to the page on the GUI thread, holding latest-only values in a list that is
 * emptied either by a queued call or by the next event emitted at once.
 */
#include "kernel_bridge/PageEventOrder.h"

#include <QMetaObject>

#include <algorithm>

namespace KorvaneUpdater
{
void PageEventOrder::Emit(const std::function<void()>& emitSignal)
{
    EmitWaiting();
    emitSignal();
}

void PageEventOrder::KeepLatest(const char* event, std::function<void()> emitSignal)
{
    const auto older = std::find_if(waiting_.begin(), waiting_.end(),
                                    [event](const auto& value) { return value.first == event; });
    if (older != waiting_.end())
        waiting_.erase(older);
    waiting_.emplace_back(event, std::move(emitSignal));
    if (!due_)
    {
        due_ = true;
        QMetaObject::invokeMethod(context_, [this] { EmitWaiting(); }, Qt::QueuedConnection);
    }
}

void PageEventOrder::EmitWaiting()
{
    due_ = false;
    // The list is moved out first, so values kept while these emit go into a fresh list and, with
    // due_ already false, schedule their own delivery.
    auto values = std::move(waiting_);
    waiting_.clear();
    for (auto& value : values)
        value.second();
}
}
