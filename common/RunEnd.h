#pragma once

// How a run, the window that shows it and the end of the session meet, as one state
// machine: whatever order the kernel's end event, the session's end and the window's
// close come in, the shutdown block reason is there exactly while the kernel runs, a run
// going when the session ends is interrupted and waited for before the window goes, and
// no run starts once the session ends or the window has gone. Next is pure; the program's
// one state lives in RunInProgress.
namespace KorvaneCommon
{
namespace RunEnd
{
enum class Run
{
    NotStarted,
    Running, // from the moment Start is called to the run's first end event
    Ended
};

enum class Window
{
    Open,
    Closing, // asked to close
    Closed   // gone (its event loop has returned)
};

struct State
{
    Run run = Run::NotStarted;
    Window window = Window::Open;
    bool sessionEnding = false; // the session ends, or the program was asked to end
    bool cancelled = false;     // a run was going when the session ended: it ends as interrupted
    int startsUnanswered = 0;   // Starts called while the run went, not yet refused by the kernel
};

enum class Event
{
    Starting,    // Start is about to be called
    Ended,       // an end event of the run (complete, interrupted, error), or a Start that failed
    Refused,     // the kernel's refusal of a Start (a full disk, another installation): the
                 // end of the run it answers, unless that Start came while a run went
    SessionEnds, // the session ends (WM_ENDSESSION, a termination request)
    WindowClosed // the window has gone
};

// What the one who fed the event does, in this order.
struct Actions
{
    bool start = false;       // call Start (otherwise the run is refused)
    bool setReason = false;   // set the shutdown block reason
    bool clearReason = false; // take it back
    bool interrupt = false;   // interrupt the kernel
    bool waitForEnd = false;  // wait for the run's end before going on
    bool closeWindow = false; // ask the window to close
};

struct Step
{
    State state;
    Actions actions;
};

Step Next(const State& state, Event event);
}
}
