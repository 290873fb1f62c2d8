#include "app/NormalMode.h"

#include "app/PassiveRun.h"
#include "app/QtHighDpiScaling.h"
#include "app/QtProfile.h"
#include "app/QtRenderMode.h"
#include "app/ResourceBundle.h"
#include "app/UnattendedOptions.h"
#include "app/WebEngineAccessibility.h"
#include "app/WebEngineSandbox.h"
#include "app/WindowRunEnd.h"
#include "common/ExceptionHelper.h"
#include "common/Log.h"
#include "kernel_bridge/KernelHost.h"
#include "platform/RunConditions.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QMetaObject>

#include <memory>

namespace KorvaneUpdater
{
int RunNormalMode(int& argc, char** argv, const RunOptions& options)
{
    LOG_DEBUG((options.passive ? L"run passive mode" : L"run normal mode"));
    RegisterResourceBundle();
    KorvaneCommon::QtRenderMode::Configure();
    KorvaneCommon::QtHighDpiScaling::Configure();
    ConfigureWebEngineSandbox();
    ConfigureWebEngineAccessibility();
    if (!Platform::HasDisplay())
        BOOST_THROW_EXCEPTION(ExceptionHelper::Exception("no display to open the window on"));
    // The kernel is loaded before the web engine starts: a web engine taken down again
    // before its event loop ever ran can corrupt the heap on its way out, so a kernel that
    // cannot be loaded must fail here, not in the window's kernel facade.
    KernelHost::Instance();
    // So is an install folder that cannot be found for a passive run. The install screen
    // starts from the folder the switch names.
    RunOptions passiveOptions = options;
    if (options.passive)
        passiveOptions.installDirectory = UnattendedInstallDirectory(options);
    else if (options.installDirectory)
    {
        KernelHost::Instance().GetOptions()->SetInstallDirectory(*options.installDirectory);
    }

    LOG_DEBUG(L"create qapplication");
    QApplication application(argc, argv);
    LOG_DEBUG(L"qapplication created");
    const AccessibilityBusConnection accessibilityBus;
    KorvaneCommon::QtProfile::Configure();

    LOG_DEBUG(L"create main window");
    auto window = std::make_unique<MainWindow>(application, options.passive);
    LOG_DEBUG(L"main window created");
    std::unique_ptr<PassiveRun> passive;
    if (options.passive)
    {
        passive = std::make_unique<PassiveRun>(window->Kernel(), passiveOptions);
        PassiveRun* const run = passive.get();
        QObject::connect(window.get(), &MainWindow::PageLostSignal, window.get(), [run] { run->PageLost(); },
                         Qt::DirectConnection);
    }
    KernelHost::Instance().GetDirector()->SetWindow(static_cast<std::uint64_t>(window->winId()));

    // Asked to end from outside (the end of the session, a termination signal): a run that
    // goes is interrupted and waited for, then the window closes without asking the page.
    MainWindow* const shown = window.get();
    int result = 0;
    {
        WindowRunEnd runEnd([shown] {
            QMetaObject::invokeMethod(shown, [shown] {
                LOG_INFO(L"close window");
                shown->close();
            }, Qt::QueuedConnection);
        });
        result = QApplication::exec();
        // The kernel stops before the window and its facade go.
        result = runEnd.WindowClosed(passive ? passive->Finish() : result);
    }
    window.reset();
    return result;
}
}
