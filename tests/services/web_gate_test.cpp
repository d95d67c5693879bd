// The web gate: when the browser's answers reach the game. Compiled and tested natively; the
// browser build uses it for its fetches and checks.
#include <gtest/gtest.h>

#include <vector>

#include "services/web_gate.h"

namespace straddle {
namespace {

struct FixedTiming {
    explicit FixedTiming(bool fixed) { WebGate::setFixedTiming(fixed); }
    ~FixedTiming() { WebGate::setFixedTiming(false); }
};

TEST(WebGateTest, ScriptedRunsHearAnAnswerOnTheFrameAfterTheRequestWheneverItLands) {
    FixedTiming fixed(true);
    // Early: landed at once, still taken only on the next frame.
    int early = WebGate::expect(10);
    WebGate::arrived(early);
    EXPECT_FALSE(WebGate::ready(early, 10));
    EXPECT_TRUE(WebGate::ready(early, 11));
    EXPECT_FALSE(WebGate::holding(11));
    WebGate::forget(early);

    // Late: the frame it is due on waits for it, the frames before do not.
    int late = WebGate::expect(20);
    EXPECT_FALSE(WebGate::holding(20));
    EXPECT_TRUE(WebGate::holding(21));
    EXPECT_FALSE(WebGate::ready(late, 21));
    WebGate::arrived(late);
    EXPECT_FALSE(WebGate::holding(21));
    EXPECT_TRUE(WebGate::ready(late, 21));
    WebGate::forget(late);
    EXPECT_FALSE(WebGate::holding(1000));
}

TEST(WebGateTest, FreePlayTakesAnAnswerAsSoonAsItLandsAndNeverHolds) {
    FixedTiming fixed(false);
    int t = WebGate::expect(5);
    EXPECT_FALSE(WebGate::holding(6));
    EXPECT_FALSE(WebGate::ready(t, 6));
    WebGate::arrived(t);
    EXPECT_TRUE(WebGate::ready(t, 5));
    WebGate::forget(t);
}

TEST(WebGateTest, QueuedAnswersRunOnTheirFrameInOrderAndOnce) {
    std::vector<int> heard;
    WebGate::deliverNextFrame(3, [&] { heard.push_back(1); });
    WebGate::deliverNextFrame(3, [&] { heard.push_back(2); });
    WebGate::deliverNextFrame(4, [&] { heard.push_back(3); });
    WebGate::pump(3);
    EXPECT_TRUE(heard.empty());
    WebGate::pump(4);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    WebGate::pump(5);
    WebGate::pump(6);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace straddle
