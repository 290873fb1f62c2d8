/*
 * Forwards the page's window calls to MainWindow and relays the window's close request as this
 * object's own signal.
 */
#include "ui/MainWindowHelper.h"

#include "ui/MainWindow.h"

namespace KorvaneUpdater
{
MainWindowHelper::MainWindowHelper(MainWindow* window) : window(window)
{
    connect(window, &MainWindow::WindowCloseRequestSignal, window,
            [this] { emit WindowCloseRequestSignal(); }, Qt::DirectConnection);
}

void MainWindowHelper::Close()
{
    window->close();
}

void MainWindowHelper::Hide()
{
    window->hide();
}

void MainWindowHelper::Show()
{
    // It goes through ShowForPage, which also marks the page present, so later close requests go
    // to the page.
    window->ShowForPage();
}

void MainWindowHelper::SetCaptionNames(const QString& minimize, const QString& close)
{
    window->SetCaptionNames(minimize, close);
}

bool MainWindowHelper::IsPassive() const
{
    return window->IsPassive();
}
}
