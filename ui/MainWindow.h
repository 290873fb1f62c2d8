#pragma once

#include "kernel_bridge/QtKernelWrapper.h"
#include "ui/MainWindowHelper.h"
#include "ui/SystemHelper.h"
#include "ui/UIExtensions.h"

#include <QFont>
#include <QMainWindow>
#include <QTimer>
#include <QWebChannel>

class QApplication;
class QCloseEvent;
class QPushButton;
class QWebEngineView;

namespace KorvaneUpdater
{
// The program's only window: a frameless, fixed-size frame with a caption bar of its
// own above the web view that shows the embedded page. A close request from the user
// is handed to the page, which decides; a window without its page just closes, and a
// passive one closes by itself as soon as a load fails.
// The window shows itself when the page has drawn its first screen, or when a load ends
// without that. A passive window shows an unattended run: the page asks the window which
// it is and keeps its own rules for it.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QApplication& application, bool passive = false);
    ~MainWindow() override;

    bool IsPassive() const { return passive; }
    // The page's kernel facade, whose signals are the kernel's events on this thread.
    QtKernelWrapper& Kernel() { return kernel; }

    // Shows the window, if it is not on the screen, and brings it to the front.
    void ShowWindow();
    // Names the caption's buttons for screen readers; an empty name leaves a button's as it is.
    void SetCaptionNames(const QString& minimize, const QString& close);
    // The page asks for the window (its first screen is drawn): from now on a close request
    // is the page's, even while the rest of its load (its pictures) goes on.
    void ShowForPage();

signals:
    void WindowCloseRequestSignal();
    // A passive window's page failed to load: the window closes, and its run has failed.
    void PageLostSignal();

private slots:
    void HandleMinimizeButton();
    void HandleCloseButton();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetupUi();
    // The caption bar: the icon, the title and the minimize and close buttons.
    QWidget* BuildCaption(QWidget* parent);
    void LoadView(QWebEngineView* view);
    QFont GetFont();
    void AttachSignals(QApplication& application);
    // Hands a close request to the page, or closes a window that has no page.
    void RequestClose();

    QWebChannel channel;
    QtKernelWrapper kernel;
    MainWindowHelper windowHelper;
    QtCommon::SystemHelper systemHelper;
    QtCommon::UIExtensions uiExtensions;
    QWebEngineView* pageView = nullptr;
    QPushButton* minimizeButton = nullptr;
    QPushButton* closeButton = nullptr;
    // After a load, shows the window if the page has not asked for it by then.
    QTimer showTimer;
    bool shown = false;
    // The page is there: its load ended well, or it has asked for the window (before the
    // rest of its load ends), and no later load failed.
    bool hasPage = false;
    const bool passive;
};
}
