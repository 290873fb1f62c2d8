#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>

class QWebEnginePage;

namespace KorvaneUpdater
{
// Loads a page and tells once when its load ends. A load that neither ends nor moves on
// for a while is started again, a few times; on a busy machine the web engine has been
// seen to leave the first navigation of a hidden view pending for good, which would leave
// the program running with no window at all. A load that stalls on every try ends as failed.
class PageLoadWatch : public QObject
{
    Q_OBJECT

public:
    PageLoadWatch(QWebEnginePage& page, QUrl address, int stallMs, int tries, QObject* parent = nullptr);

    void Start();

signals:
    // Each load of the page that ends, the first one and any later one (the page loading
    // itself again); `ok` false for a failed load and for one that stalled on every try
    // (should that load end after all, its end is told too).
    void LoadEnded(bool ok);

private:
    void HandleFinished(bool ok);
    void HandleStall();

    QWebEnginePage& page;
    const QUrl address;
    const int tries;
    int tried = 0;
    QTimer stall;
};
}
