// The rules of a run's end, its window and the end of the session, over every order of
// their events to a depth: what the program must keep true whatever comes first.

#include "common/RunEnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace KorvaneCommon::RunEnd;

constexpr Event kEvents[] = {Event::Starting, Event::Ended, Event::Refused, Event::SessionEnds, Event::WindowClosed};

const char* NameOf(Event event)
{
    switch (event)
    {
    case Event::Starting:
        return "starting";
    case Event::Ended:
        return "ended";
    case Event::Refused:
        return "refused";
    case Event::SessionEnds:
        return "session ends";
    case Event::WindowClosed:
        return "window closed";
    }
    return "?";
}

// What the program has done so far, as the actions said.
struct World
{
    State state;
    bool reason = false;      // the shutdown block reason in force
    bool kernelRuns = false;  // Start called, the run's end not yet seen
    int startsToRefuse = 0;   // Starts called while the run went: the kernel refuses each
    int interrupts = 0;       // of the run going
    int closes = 0;           // requests to close the window
    bool waited = false;      // someone waits for the run going
    bool sessionEnded = false;
    bool windowGone = false;
    bool runWhenSessionEnded = false;
};

std::string Describe(const std::vector<Event>& sequence)
{
    std::string text;
    for (Event event : sequence)
        text += std::string(text.empty() ? "" : ", ") + NameOf(event);
    return text;
}

// Applies one event as the program does, checking each rule on the way.
void Apply(World& world, Event event, const std::string& trace)
{
    // The kernel raises an end event only for a run that goes.
    if ((event == Event::Ended || event == Event::Refused) && !world.kernelRuns)
        return;
    const Step step = Next(world.state, event);
    const Actions& a = step.actions;
    SCOPED_TRACE(trace);

    if (a.start)
    {
        EXPECT_EQ(event, Event::Starting);
        EXPECT_FALSE(world.sessionEnded) << "a run started after the session's end";
        EXPECT_FALSE(world.windowGone) << "a run started after the window went";
    }
    if (event == Event::Starting && !world.sessionEnded && !world.windowGone)
    {
        EXPECT_TRUE(a.start) << "a start refused while the window is there";
    }
    EXPECT_FALSE(a.setReason && a.clearReason);
    if (a.setReason)
        world.reason = true;
    if (a.clearReason)
        world.reason = false;
    if (a.start && world.kernelRuns)
    {
        ++world.startsToRefuse;
    }
    else if (a.start)
    {
        world.kernelRuns = true;
        world.interrupts = 0;
    }
    if (event == Event::Refused && world.startsToRefuse > 0)
    {
        // The refusal of a Start that came while the run went: the run goes on.
        --world.startsToRefuse;
    }
    else if (event == Event::Ended || event == Event::Refused)
    {
        world.kernelRuns = false;
        world.startsToRefuse = 0;
        world.waited = false;
    }
    if (a.interrupt)
    {
        EXPECT_TRUE(world.kernelRuns) << "an interrupt with no run going";
        ++world.interrupts;
    }
    EXPECT_LE(world.interrupts, 1) << "a run interrupted twice";
    if (a.waitForEnd)
    {
        EXPECT_TRUE(world.kernelRuns) << "a wait for no run";
        world.waited = true;
    }
    if (a.closeWindow)
    {
        ++world.closes;
        EXPECT_FALSE(world.kernelRuns) << "the window asked to close under a running kernel";
        EXPECT_FALSE(world.windowGone);
    }
    EXPECT_LE(world.closes, 1) << "the window asked to close twice";
    if (event == Event::SessionEnds && !world.sessionEnded)
    {
        world.sessionEnded = true;
        world.runWhenSessionEnded = world.kernelRuns;
        // A run going is interrupted and waited for; without one the window closes at once.
        if (world.kernelRuns)
        {
            EXPECT_TRUE(a.waitForEnd && world.interrupts == 1);
        }
        else if (!world.windowGone)
        {
            EXPECT_TRUE(a.closeWindow || world.closes == 1);
        }
    }
    if (event == Event::WindowClosed && !world.windowGone)
    {
        world.windowGone = true;
        // The kernel is never left running when the window has gone.
        if (world.kernelRuns)
        {
            EXPECT_TRUE(world.waited || a.waitForEnd);
            EXPECT_EQ(world.interrupts, 1);
        }
    }
    world.state = step.state;

    // The reason is there exactly while the kernel runs.
    EXPECT_EQ(world.reason, world.kernelRuns);
    // Once the session ends and no run goes, the window has been asked to close (or is gone).
    if (world.sessionEnded && !world.kernelRuns)
    {
        EXPECT_TRUE(world.closes == 1 || world.windowGone);
    }
    // A run that the session's end found going counts as interrupted, and only that.
    EXPECT_EQ(world.state.cancelled, world.runWhenSessionEnded);
}

void EverySequence(std::vector<Event>& sequence, const World& world, std::size_t depth)
{
    if (testing::Test::HasFailure() || sequence.size() == depth)
        return;
    for (Event event : kEvents)
    {
        sequence.push_back(event);
        World next = world;
        Apply(next, event, Describe(sequence));
        EverySequence(sequence, next, depth);
        sequence.pop_back();
    }
}
}

TEST(RunEnd, EveryOrderOfStartEndSessionEndAndCloseKeepsTheRules)
{
    std::vector<Event> sequence;
    EverySequence(sequence, World{}, 8);
}

// The orders that matter most, spelled out.
TEST(RunEnd, TheSessionsEndDuringARunClosesTheWindowOnlyAtTheRunsEnd)
{
    State state;
    state = Next(state, Event::Starting).state;
    const Step ends = Next(state, Event::SessionEnds);
    EXPECT_TRUE(ends.actions.interrupt);
    EXPECT_TRUE(ends.actions.waitForEnd);
    EXPECT_FALSE(ends.actions.closeWindow);
    EXPECT_FALSE(ends.actions.clearReason);
    EXPECT_FALSE(Next(ends.state, Event::Starting).actions.start);
    const Step ended = Next(ends.state, Event::Ended);
    EXPECT_TRUE(ended.actions.clearReason);
    EXPECT_TRUE(ended.actions.closeWindow);
    EXPECT_TRUE(ended.state.cancelled);
}

TEST(RunEnd, AStartRefusedWhileTheRunGoesLeavesTheRunItsReason)
{
    State state = Next(State{}, Event::Starting).state;
    const Step again = Next(state, Event::Starting);
    EXPECT_TRUE(again.actions.start);
    const Step refused = Next(again.state, Event::Refused);
    EXPECT_FALSE(refused.actions.clearReason);
    EXPECT_EQ(refused.state.run, Run::Running);
    EXPECT_TRUE(Next(refused.state, Event::Ended).actions.clearReason);
    // A refusal of the run's own Start ends it.
    EXPECT_TRUE(Next(state, Event::Refused).actions.clearReason);
}

TEST(RunEnd, AnEndInsideStartTakesTheReasonBack)
{
    const Step starting = Next(State{}, Event::Starting);
    EXPECT_TRUE(starting.actions.start);
    EXPECT_TRUE(starting.actions.setReason);
    const Step ended = Next(starting.state, Event::Ended);
    EXPECT_TRUE(ended.actions.clearReason);
    // A later end (an interruption given up after a full disk) changes nothing; a new start
    // sets the reason again.
    EXPECT_FALSE(Next(ended.state, Event::Ended).actions.clearReason);
    EXPECT_TRUE(Next(ended.state, Event::Starting).actions.setReason);
}
