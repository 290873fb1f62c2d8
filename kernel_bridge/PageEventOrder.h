#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneUpdater
{
// The order in which the relay's second stage hands the kernel's events to the page, on
// the GUI thread. An event of which only the latest value counts waits until the events
// already queued on that thread are through: a flood of values becomes one. A newer value
// of an event replaces the waiting one and goes behind the other values waiting, so the
// page gets the values in the order their latest ones were raised. Any other event first
// lets every waiting value through, so nothing older reaches the page after it.
class PageEventOrder
{
public:
    // The queued delivery of waiting values is dropped when `context` goes.
    explicit PageEventOrder(QObject* context) : context_(context) {}

    // Emits at once, after the values waiting.
    void Emit(const std::function<void()>& emitSignal);
    // Keeps the latest value of `event` until the events queued before it are through.
    void KeepLatest(const char* event, std::function<void()> emitSignal);

private:
    void EmitWaiting();

    QObject* context_;
    std::vector<std::pair<std::string, std::function<void()>>> waiting_;
    bool due_ = false;
};
}
