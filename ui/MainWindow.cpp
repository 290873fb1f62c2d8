#include "ui/MainWindow.h"

#include "common/Log.h"
#include "ui/CloseEventFilter.h"
#include "ui/EmbeddedPage.h"
#include "ui/LockedWebPage.h"
#include "ui/MoveEventFilter.h"
#include "ui/PageLoadWatch.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace KorvaneUpdater
{
namespace
{
const char* const kTitle = "Korvane Antivirus Updater";
const QSize kCaptionSize(782, 30);
const QSize kGapSize(5, 30);
const QSize kIconSize(16, 16);
const QSize kButtonSize(36, 30);
const QSize kViewSize(782, 588);
// How long a loaded page may take to draw its first screen (the kernel may take its time
// to detect the scenario) before the window shows it as it is.
const int kShowWithoutPageMs = 1000;
// How long a load may go without ending or moving on before it is started again, and how
// many times it is tried in all.
const int kLoadStallMs = 15000;
const int kLoadTries = 3;

QWidget* FixedWidget(QWidget* parent, const QSize& size)
{
    auto* widget = new QWidget(parent);
    widget->setFixedSize(size);
    return widget;
}
}

MainWindow::MainWindow(QApplication& application, bool passive) : windowHelper(this), passive(passive)
{
    LOG_INFO(L"construct main window");
    SetupUi();
    AttachSignals(application);
}

MainWindow::~MainWindow()
{
    // The page goes before the channel and the objects it publishes.
    delete takeCentralWidget();
}

void MainWindow::SetupUi()
{
    LOG_INFO(L"setup ui");
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowIcon(QIcon(QStringLiteral(":/html/angular/icons/enabled.ico")));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* view = new QWebEngineView(central);
    view->setPage(new LockedWebPage(view));
    view->setFixedSize(kViewSize);

    channel.registerObject(QStringLiteral("updater_kernel"), &kernel);
    channel.registerObject(QStringLiteral("window_helpers"), &windowHelper);
    channel.registerObject(QStringLiteral("system_helpers"), &systemHelper);
    channel.registerObject(QStringLiteral("ui_extensions"), &uiExtensions);
    view->page()->setWebChannel(&channel);

    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setAcceptDrops(false);

    layout->addWidget(view);
    setCentralWidget(central);

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(kCaptionSize.width(), kCaptionSize.height() + kViewSize.height());

    // The page loads while the caption bar above it is built. The bar goes first among the
    // window's children too, the order in which a screen reader finds them; the Tab key's
    // round (the page, then the bar's buttons) is the same either way.
    LoadView(view);
    QWidget* caption = BuildCaption(central);
    layout->insertWidget(0, caption);
    caption->lower();
}

QWidget* MainWindow::BuildCaption(QWidget* parent)
{
    auto* caption = new QWidget(parent);
    caption->setAttribute(Qt::WA_MouseTracking);
    caption->setAttribute(Qt::WA_Hover);
    caption->setFixedSize(kCaptionSize);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setStyleSheet(QStringLiteral("QWidget#caption { background-color: rgb(202, 202, 202) }"));

    caption->installEventFilter(new QtCommon::MoveEventFilter(this));
    // Sees the native messages of every window of this thread, for the process's life.
    static QtCommon::CloseEventFilter closeFilter;
    QAbstractEventDispatcher::instance()->installNativeEventFilter(&closeFilter);

    auto* captionLayout = new QHBoxLayout;
    captionLayout->setSpacing(0);
    captionLayout->setContentsMargins(0, 0, 0, 0);

    QWidget* leftGap = FixedWidget(caption, kGapSize);
    auto* icon = new QLabel(caption);
    icon->setObjectName(QStringLiteral("icon-label"));
    icon->setStyleSheet(QStringLiteral("QLabel#icon-label {border-image: url(:/html/angular/icons/enabled.ico);}"));
    icon->setFixedSize(kIconSize);
    QWidget* iconGap = FixedWidget(caption, kGapSize);
    auto* text = new QLabel(caption);
    text->setObjectName(QStringLiteral("text-label"));
    text->setStyleSheet(QStringLiteral(
        "QLabel#text-label {font:12px/16px 'canaro-Book', Arial, Helvetica, sans-serif; font-size: 13px; color: black;}"));
    text->setFont(GetFont());
    text->setText(windowTitle());

    auto* minimize = minimizeButton = new QPushButton(caption);
    minimize->setObjectName(QStringLiteral("minimize"));
    minimize->setStyleSheet(QStringLiteral(
        "QPushButton#minimize {border-image: url(:/html/angular/icons/minimize-normal.png);} "
        "QPushButton#minimize:hover, QPushButton#minimize:focus {border-image: url(:/html/angular/icons/minimize-hover.png);} "
        "QPushButton#minimize:pressed {border-image: url(:/html/angular/icons/minimize-pressed.png);}"));
    minimize->setFixedSize(kButtonSize);
    // Reached with Tab from the page, never focused by a click; named for screen readers
    // in English until the page names them in its language.
    minimize->setFocusPolicy(Qt::TabFocus);
    minimize->setAccessibleName(QStringLiteral("Minimize"));
    connect(minimize, &QPushButton::released, this, &MainWindow::HandleMinimizeButton);

    auto* close = closeButton = new QPushButton(caption);
    close->setObjectName(QStringLiteral("close"));
    close->setStyleSheet(QStringLiteral(
        "QPushButton#close {border-image: url(:/html/angular/icons/close-normal.png);} "
        "QPushButton#close:hover, QPushButton#close:focus {border-image: url(:/html/angular/icons/close-hover.png);} "
        "QPushButton#close:pressed {border-image: url(:/html/angular/icons/close-pressed.png);}"));
    close->setFixedSize(kButtonSize);
    close->setFocusPolicy(Qt::TabFocus);
    close->setAccessibleName(QStringLiteral("Close"));
    connect(close, &QPushButton::released, this, &MainWindow::HandleCloseButton);

    captionLayout->addWidget(leftGap);
    captionLayout->addWidget(icon);
    captionLayout->addWidget(iconGap);
    captionLayout->addWidget(text, 1);
    captionLayout->addWidget(minimize);
    captionLayout->addWidget(close);
    caption->setLayout(captionLayout);
    return caption;
}

void MainWindow::LoadView(QWebEngineView* view)
{
    LOG_INFO(L"load view");
    pageView = view;
    showTimer.setSingleShot(true);
    showTimer.setInterval(kShowWithoutPageMs);
    connect(&showTimer, &QTimer::timeout, this, &MainWindow::ShowWindow);
    // The page asks for the window through window_helpers once its first screen is drawn.
    // A failed load shows the window at once, and so does any load after the first show.
    auto* watch = new PageLoadWatch(*view->page(), EmbeddedPage::StartAddress(), kLoadStallMs, kLoadTries, this);
    connect(watch, &PageLoadWatch::LoadEnded, this, [this](bool ok) {
        hasPage = ok;
        if (!ok && passive)
        {
            // Nobody would show the unattended run, start it or close the window at its end.
            LOG_ERROR(L"no page. the passive run ends as failed");
            emit PageLostSignal();
            close();
            // A window that was never shown is not the last one to close: the loop ends here.
            QCoreApplication::quit();
            return;
        }
        if (!ok || shown)
            ShowWindow();
        else
            showTimer.start();
    }, Qt::DirectConnection);
    watch->Start();
}

void MainWindow::ShowWindow()
{
    showTimer.stop();
    if (isVisible())
        return;
    LOG_INFO(L"show window");
    shown = true;
    show();
    activateWindow();
    // The keyboard starts in the page, not on the caption's buttons.
    pageView->setFocus();
}

void MainWindow::SetCaptionNames(const QString& minimize, const QString& close)
{
    LOG_DEBUG(L"set caption names. minimize=" << minimize.toStdWString() << L" close=" << close.toStdWString());
    if (!minimize.isEmpty())
        minimizeButton->setAccessibleName(minimize);
    if (!close.isEmpty())
        closeButton->setAccessibleName(close);
}

void MainWindow::ShowForPage()
{
    hasPage = true;
    ShowWindow();
}

QFont MainWindow::GetFont()
{
    LOG_INFO(L"get font");
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/html/angular/fonts/Canaro-Book.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // The font ships in the resource bundle; without it the caption keeps the default.
    return families.isEmpty() ? QFont() : QFont(families.front());
}

void MainWindow::AttachSignals(QApplication& application)
{
    LOG_DEBUG(L"attach signals");
    connect(&application, &QGuiApplication::commitDataRequest, &application, [this](QSessionManager&) {
        LOG_INFO(L"commit data request. close window");
        close();
    }, Qt::DirectConnection);
}

void MainWindow::HandleMinimizeButton()
{
    LOG_INFO(L"handle minimize button");
    showMinimized();
}

void MainWindow::HandleCloseButton()
{
    LOG_INFO(L"handle close button");
    RequestClose();
}

void MainWindow::RequestClose()
{
    // Without its page a window has nobody to ask and no run to care for (a passive one
    // ends with its page): it closes. A page that has asked for the window is there, and
    // may have started a run, before its load ends.
    if (!hasPage)
    {
        LOG_INFO(L"no page. close window");
        close();
        return;
    }
    emit WindowCloseRequestSignal();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    LOG_INFO(L"close event");
    if (event->spontaneous())
    {
        event->ignore();
        RequestClose();
        return;
    }
    event->accept();
}
}
