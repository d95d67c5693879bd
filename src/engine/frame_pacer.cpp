/*
 * Keeps a running deadline that each wait moves on by one period, and separately judges from
 * measured swap times whether vertical sync holds.
 */
#include "engine/frame_pacer.h"

#include <thread>

namespace straddle {

namespace {
/// Sleeping wakes late by up to about this much; the rest is yielded away.
constexpr auto kSleepSlack = std::chrono::microseconds(1500);
}  // namespace

FramePacer::Clock::time_point FramePacer::deadline(Clock::time_point now, Clock::duration period) {
    if (!started_ || now >= next_ + period) {
        next_ = now;
        started_ = true;
    } else {
        next_ += period;
    }
    return next_;
}

void FramePacer::wait(Clock::duration period) {
    Clock::time_point until = deadline(Clock::now(), period);
    if (Clock::now() + kSleepSlack < until) std::this_thread::sleep_until(until - kSleepSlack);
    while (Clock::now() < until) std::this_thread::yield();
}

void FramePacer::noteSwapInterval(Clock::duration sincePrevious, Clock::duration displayPeriod) {
    if (!vsyncAsked_ || vsyncBroken_ || swaps_ >= kJudgedSwaps) return;
    ++swaps_;
    if (sincePrevious < displayPeriod / 2) ++quickSwaps_;
    // The verdict falls once, on the 60th counted swap: 31 quick ones mark vertical sync as
    // broken, 30 do not, and nothing here reverses it.
    if (swaps_ == kJudgedSwaps && quickSwaps_ * 2 > kJudgedSwaps) vsyncBroken_ = true;
}

}  // namespace straddle
