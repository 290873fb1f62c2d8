/*
 * Loads one address and reports each load's end through LoadEnded. A single-shot stall timer
 * starts with each try, restarts on progress and stops at loadFinished. If it fires, HandleStall
 * loads again until the tries run out, then reports failure.
 */
#include "ui/PageLoadWatch.h"

#include "common/Log.h"

#include <QWebEnginePage>

#include <utility>

namespace KorvaneUpdater
{
PageLoadWatch::PageLoadWatch(QWebEnginePage& page, QUrl address, int stallMs, int tries, QObject* parent)
    : QObject(parent), page(page), address(std::move(address)), tries(tries)
{
    stall.setSingleShot(true);
    stall.setInterval(stallMs);
    connect(&stall, &QTimer::timeout, this, &PageLoadWatch::HandleStall);
    connect(&page, &QWebEnginePage::loadStarted, this, [] { LOG_DEBUG(L"load started"); });
    connect(&page, &QWebEnginePage::loadProgress, this, [this](int progress) {
        LOG_TRACE(L"load progress=" << progress);
        // Only a running timer is restarted, so progress after a finished load does not arm it.
        if (stall.isActive())
            stall.start();
    });
    // The page is loading from its first loadStarted to its loadFinished: a load asked for
    // again meanwhile neither starts nor finishes anew, and the one it replaces never finishes.
    connect(&page, &QWebEnginePage::loadFinished, this, &PageLoadWatch::HandleFinished);
    connect(&page, &QWebEnginePage::renderProcessTerminated, this,
            [](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
        LOG_ERROR(L"page process ended. status=" << static_cast<int>(status) << L". exit code=" << code);
    });
}

void PageLoadWatch::Start()
{
    // The counter includes the first try. With tries 3: stall at 1 loads again, stall at 2 loads
    // again, stall at 3 emits failure.
    ++tried;
    LOG_INFO(L"load page. try=" << tried);
    stall.start();
    page.load(address);
}

void PageLoadWatch::HandleFinished(bool ok)
{
    // Stopped first so that a finished load is never loaded again.
    stall.stop();
    LOG_INFO(L"load finished");
    if (!ok)
        LOG_WARNING(L"load failed");
    emit LoadEnded(ok);
}

void PageLoadWatch::HandleStall()
{
    if (tried >= tries)
    {
        LOG_ERROR(L"page load stalled on every try. tries=" << tried);
        emit LoadEnded(false);
        return;
    }
    LOG_WARNING(L"page load stalled. load again");
    Start();
}
}
