#pragma once
// Frame pacing for a window whose swap does not wait for the display (a software rasteriser, a
// virtual display, a driver that ignores the swap interval): deadlines one period apart, reached
// by sleeping to just before each and yielding the rest, so the rate neither drifts with sleep
// overshoot nor rushes after a slow frame.

#include <chrono>

namespace straddle {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// The next deadline: one period after the last, or `now` when more than a whole period
    /// late (the series starts afresh instead of hurrying to catch up).
    Clock::time_point deadline(Clock::time_point now, Clock::duration period);
    /// Waits for the next deadline.
    void wait(Clock::duration period);

    /// Notes how long after the previous one a swap returned. While vertical sync holds, swaps
    /// come a display period apart however little was drawn; most coming far sooner over the
    /// first frames means it does not hold.
    void noteSwapInterval(Clock::duration sincePrevious, Clock::duration displayPeriod);
    /// Vertical sync was asked for and the swaps so far keep to it.
    bool vsyncHolds() const { return vsyncAsked_ && !vsyncBroken_; }
    void setVsyncAsked(bool asked) { vsyncAsked_ = asked; }

private:
    static constexpr int kJudgedSwaps = 60;
    Clock::time_point next_{};
    bool started_ = false;
    bool vsyncAsked_ = false, vsyncBroken_ = false;
    int swaps_ = 0, quickSwaps_ = 0;
};

}  // namespace straddle
