#pragma once

#include <QObject>

namespace KorvaneUpdater
{
class MainWindow;

// Window control for the page, published as "window_helpers".
class MainWindowHelper : public QObject
{
    Q_OBJECT
    // Whether the window shows an unattended run (--passive): the page then asks nothing,
    // starts the detected scenario at once and closes the window itself at the end. A
    // constant, so the page has it with the channel's objects, before it starts, without
    // a round trip of its own.
    Q_PROPERTY(bool passive READ IsPassive CONSTANT)

public:
    explicit MainWindowHelper(MainWindow* window);

    bool IsPassive() const;

signals:
    // The user asked to close the window; the page answers with Close() if it agrees.
    void WindowCloseRequestSignal();

public slots:
    void Close();
    void Hide();
    // The page has drawn its first screen: the window shows.
    void Show();
    // The caption buttons' names for screen readers, in the language the page shows.
    void SetCaptionNames(const QString& minimize, const QString& close);

private:
    MainWindow* window;
};
}
