#pragma once

#include <QObject>

namespace KorvaneUpdater
{
class MainWindow;

// Window control for the page, published as "window_helpers".
class MainWindowHelper : public QObject
{
    Q_OBJECT

public:
    explicit MainWindowHelper(MainWindow* window);

signals:
    // The user asked to close the window; the page answers with Close() if it agrees.
    void WindowCloseRequestSignal();

public slots:
    void Close();
    void Hide();
    // The page has drawn its first screen: the window shows.
    void Show();
    // Whether the window shows an unattended run (--passive): the page then asks nothing,
    // starts the detected scenario at once and closes the window itself at the end. The
    // page asks once, before it starts.
    bool IsPassive();

private:
    MainWindow* window;
};
}
