// Frame pacing: deadlines a period apart that neither drift with late wake-ups nor rush after a
// slow frame, and the judgement of whether the swap keeps to the display.
#include <gtest/gtest.h>

#include "engine/frame_pacer.h"

namespace straddle {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacer, DeadlinesKeepThePeriodAndStartAfreshAfterASlowFrame) {
    struct Step {
        int nowMs;       ///< when the loop asks for its next deadline
        int deadlineMs;  ///< what it gets
    };
    const Step steps[] = {
        {0, 0},      // the first frame starts the series
        {5, 10},     // early: wait for the deadline
        {11, 20},    // woke a millisecond late: the next deadline does not move with it
        {29, 30},    // late by less than a period: still on the series
        {45, 45},    // more than a whole period late: a new series from now, no hurrying
        {50, 55},
    };
    FramePacer pacer;
    Clock::time_point zero{};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.nowMs);
        Clock::time_point got = pacer.deadline(zero + milliseconds(s.nowMs), milliseconds(10));
        EXPECT_EQ(std::chrono::duration_cast<milliseconds>(got - zero).count(), s.deadlineMs);
    }
}

TEST(FramePacer, QuickSwapsShowThatVerticalSyncDoesNotHold) {
    struct Case {
        const char* what;
        bool asked;
        int swapIntervalMs;
        bool holds;
    };
    const Case cases[] = {
        {"swaps a display period apart", true, 16, true},
        {"swaps far sooner than the display", true, 2, false},
        {"never asked for", false, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer;
        pacer.setVsyncAsked(c.asked);
        for (int i = 0; i < 200; ++i) pacer.noteSwapInterval(milliseconds(c.swapIntervalMs), milliseconds(16));
        EXPECT_EQ(pacer.vsyncHolds(), c.holds);
    }
}

TEST(FramePacer, WaitHoldsTheLoopToItsDeadlines) {
    FramePacer pacer;
    pacer.wait(milliseconds(5));  // starts the series
    Clock::time_point before = Clock::now();
    for (int i = 0; i < 4; ++i) pacer.wait(milliseconds(5));
    // At least three whole periods after the first deadline (a busy machine may make it longer).
    EXPECT_GE(Clock::now() - before, milliseconds(15));
}

}  // namespace
}  // namespace straddle
