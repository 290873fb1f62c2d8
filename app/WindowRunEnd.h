#pragma once

#include <functional>

namespace KorvaneUpdater
{
// The end of a run shown in a window (the windowed and the passive modes), for as long as
// the window lives. A request to end the program (the end of the session, a termination
// signal) interrupts a run that goes and waits for it, as long as the silent mode waits,
// before the window is asked to close; without a run the window closes at once. The
// kernel is never left running when the window has gone. The rules are RunEnd's.
class WindowRunEnd
{
public:
    // `closeWindow` asks the window to close; it may be called from any thread.
    explicit WindowRunEnd(std::function<void()> closeWindow);
    ~WindowRunEnd();

    // Once the window has closed: a run still going is interrupted and waited for. Returns
    // the exit code, 1602 when the end of the session cancelled a run, `result` otherwise.
    int WindowClosed(int result);

    WindowRunEnd(const WindowRunEnd&) = delete;
    WindowRunEnd& operator=(const WindowRunEnd&) = delete;
};
}
