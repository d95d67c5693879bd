// Stars by the time left at a win, at the edges of each band, and how they read.
#include <gtest/gtest.h>

#include "gameplay/LevelTable.h"
#include "gameplay/MissionResult.h"

namespace straddle {
namespace {

TEST(Results, StarsFollowTheShareOfTheLimitLeft) {
    MissionResult result;  // half and a quarter, as the scene has them
    struct Case { float left, limit; int stars; };
    for (Case c : {Case{120, 120, 3}, Case{60, 120, 3}, Case{59.9f, 120, 2}, Case{30, 120, 2}, Case{29.9f, 120, 1},
                   Case{0, 120, 1}, Case{65, 130, 3}, Case{32.4f, 130, 1}, Case{10, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.left) + " of " + std::to_string(c.limit));
        EXPECT_EQ(result.starsFor(c.left, c.limit), c.stars);
    }
}

TEST(Results, StarsAndTimesReadAsThePlayerSeesThem) {
    EXPECT_EQ(MissionResult::starText(3), "\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85");
    EXPECT_EQ(MissionResult::starText(1), "\xE2\x98\x85\xE2\x98\x86\xE2\x98\x86");
    EXPECT_EQ(MissionResult::clock(65), "1:05");
    EXPECT_EQ(MissionResult::clock(120), "2:00");
    EXPECT_EQ(MissionResult::clock(-3), "0:00");
    struct Case { int taken, left, previous; bool newBest; const char* line; };
    const Case cases[] = {
        {41, 79, 0, true, "Time taken 0:41  \xC2\xB7  time left 1:19  \xC2\xB7  a new best"},
        {50, 70, 41, false, "Time taken 0:50  \xC2\xB7  time left 1:10  \xC2\xB7  best 0:41"},
        {24, 96, 0, false, "Time taken 0:24  \xC2\xB7  time left 1:36"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissionResult::timesLine(c.taken, c.left, c.previous, c.newBest), c.line) << c.taken;
}

TEST(Results, EveryLevelHasTheTimeLimitItsCountdownStartsFrom) {
    for (int level = 0; level < 14; ++level) EXPECT_GE(timeLimit(level), 120) << level;
    EXPECT_EQ(timeLimit(1), 130);
    EXPECT_EQ(timeLimit(14), 0);
}

}  // namespace
}  // namespace straddle
