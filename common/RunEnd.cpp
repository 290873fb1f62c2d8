#include "common/RunEnd.h"

namespace KorvaneCommon
{
namespace RunEnd
{
Step Next(const State& state, Event event)
{
    Step step{state, {}};
    State& next = step.state;
    Actions& actions = step.actions;
    switch (event)
    {
    case Event::Starting:
        // Nothing starts once the session ends or the window goes: nobody would see it
        // through, and the system ends the process soon.
        if (state.sessionEnding || state.window != Window::Open)
            break;
        actions.start = true;
        if (state.run != Run::Running)
        {
            // Before Start: a kernel may end the run on the caller's thread inside Start.
            next.run = Run::Running;
            actions.setReason = true;
        }
        else
        {
            // The kernel refuses it (another installation: the one that goes), which does
            // not end the run that goes.
            ++next.startsUnanswered;
        }
        break;
    case Event::Refused:
        if (state.run == Run::Running && state.startsUnanswered > 0)
        {
            --next.startsUnanswered;
            break;
        }
        [[fallthrough]];
    case Event::Ended:
        // Only the first end of a run counts; a later one (an interruption given up after
        // a full disk) finds nothing to end.
        if (state.run != Run::Running)
            break;
        next.run = Run::Ended;
        next.startsUnanswered = 0;
        actions.clearReason = true;
        if (state.sessionEnding && state.window == Window::Open)
        {
            next.window = Window::Closing;
            actions.closeWindow = true;
        }
        break;
    case Event::SessionEnds:
        if (state.sessionEnding)
            break;
        next.sessionEnding = true;
        if (state.run == Run::Running)
        {
            // The window stays until the kernel has stopped; the reason stays with it. A
            // window already gone has had the run interrupted.
            next.cancelled = true;
            actions.interrupt = state.window != Window::Closed;
            actions.waitForEnd = true;
        }
        else if (state.window == Window::Open)
        {
            next.window = Window::Closing;
            actions.closeWindow = true;
        }
        break;
    case Event::WindowClosed:
        if (state.window == Window::Closed)
            break;
        next.window = Window::Closed;
        // The kernel must not be freed under its own threads: a run still going is
        // stopped (unless the session's end already stopped it) and waited for.
        if (state.run == Run::Running)
        {
            actions.interrupt = !state.sessionEnding;
            actions.waitForEnd = true;
        }
        break;
    }
    return step;
}
}
}
