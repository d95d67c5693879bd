// Stars by the time left at a win, at the edges of each band, and how they read; what a second
// win keeps of the first, and what the level screen's tiles show of them.
#include <gtest/gtest.h>

#include "gameplay/LevelTable.h"
#include "gameplay/MissionResult.h"
#include "gameplay/TimeManager_A22.h"
#include "menus/LevelTileResults.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "state/keys.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

// Holds the rules for stars, times and bests to tables of values, first on the plain functions,
// then through the success dialog, and last on the level screen's tiles. The dialog takes the time
// left from a stopped clock and stores stars and best seconds under keys made from the level's
// number. The tiles read the same keys by their index, so dialog and tiles meet only in the
// settings.
TEST(Results, StarsFollowTheShareOfTheLimitLeft) {
    MissionResult result;  // half and a quarter, as the scene has them
    // The edges belong to the higher band: 60 of 120 is exactly half and earns three stars, 59.9
    // earns two; 30 is exactly a quarter and earns two, 29.9 one. The share counts, not the
    // seconds: a quarter of 130 is 32.5, so 32.4 earns one. A limit of 0 gives one star whatever
    // is left.
    struct Case { float left, limit; int stars; };
    for (Case c : {Case{120, 120, 3}, Case{60, 120, 3}, Case{59.9f, 120, 2}, Case{30, 120, 2}, Case{29.9f, 120, 1},
                   Case{0, 120, 1}, Case{65, 130, 3}, Case{32.4f, 130, 1}, Case{10, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.left) + " of " + std::to_string(c.limit));
        EXPECT_EQ(result.starsFor(c.left, c.limit), c.stars);
    }
}

// The star text is three characters long whatever the count, with the stars not earned in a second
// form. A negative time reads as 0:00.
TEST(Results, StarsAndTimesReadAsThePlayerSeesThem) {
    EXPECT_EQ(MissionResult::starText(3), "\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85");
    EXPECT_EQ(MissionResult::starText(1), "\xE2\x98\x85\xE2\x98\x86\xE2\x98\x86");
    EXPECT_EQ(MissionResult::clock(65), "1:05");
    EXPECT_EQ(MissionResult::clock(120), "2:00");
    EXPECT_EQ(MissionResult::clock(-3), "0:00");
    // A `previous` of 0 means there was no earlier time, so the third row ends after the time left
    // instead of naming a best of 0:00.
    struct Case { int taken, left, previous; bool newBest; const char* line; };
    const Case cases[] = {
        {41, 79, 0, true, "Time taken 0:41  \xC2\xB7  time left 1:19  \xC2\xB7  a new best"},
        {50, 70, 41, false, "Time taken 0:50  \xC2\xB7  time left 1:10  \xC2\xB7  best 0:41"},
        {24, 96, 0, false, "Time taken 0:24  \xC2\xB7  time left 1:36"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissionResult::timesLine(c.taken, c.left, c.previous, c.newBest), c.line) << c.taken;
}

// Levels 0 to 13 have a limit; 14 is the first past them and gives 0, which starsFor accepts as a
// limit.
TEST(Results, EveryLevelHasTheTimeLimitItsCountdownStartsFrom) {
    for (int level = 0; level < 14; ++level) EXPECT_GE(timeLimit(level), 120) << level;
    EXPECT_EQ(timeLimit(1), 130);
    EXPECT_EQ(timeLimit(14), 0);
}

/// The success dialog's result over a stopped countdown, on level 0 (a 120 s limit).
class SecondWin : public testing::RuntimeTest {
protected:
    // The clock is disabled so that the time left stays as a test sets it, and the dialog starts
    // inactive so that showing it is a real activation.
    SecondWin() {
        Settings::setInt(keys::kLevelNumber, 0);
        loadObjects(R"([
          {"id": "clock", "name": "Clock", "components": [{"type": "TimeManager_A22", "enabled": false}]},
          {"id": "stars", "name": "Stars", "components": [{"type": "UIText"}]},
          {"id": "best", "name": "Best", "components": [{"type": "UIText"}]},
          {"id": "dialog", "name": "Dialog", "active": false, "components": [{"type": "MissionResult",
            "countdown": "#clock", "stars": "#stars", "best": "#best"}]}])");
    }
    /// Shows the dialog as a win with `left` seconds on the clock does; returns its best-time line.
    std::string win(float left) {
        // The time has to be in place before the dialog shows, as the result is worked out on
        // activation. Hiding first makes a second win activate it again.
        component<TimeManager_A22>("Clock").timeToCompleteLevel = left;
        object("Dialog").hide();
        object("Dialog").show();
        return component<UIText>("Best").text;
    }
};

// Stars and bestSeconds are what is stored after both wins. With 100 s left of 120 a win took 20 s
// and earns three stars; with 10 s left it took 110 s and earns one. The last row goes from 59 s
// and three stars to 61 s and two, and keeps the first of each.
TEST_F(SecondWin, KeepsTheMostStarsAndTheFastestTimeAndCallsOnlyAFasterTimeANewBest) {
    struct Case {
        const char* what;
        float firstLeft, secondLeft;
        int stars, bestSeconds;
        const char* secondLine;
    };
    const Case cases[] = {
        {"a worse second win", 100, 10, 3, 20, "Time taken 1:50  \xC2\xB7  time left 0:10  \xC2\xB7  best 0:20"},
        {"a better second win", 10, 100, 3, 20, "Time taken 0:20  \xC2\xB7  time left 1:40  \xC2\xB7  a new best"},
        {"the same time again", 70, 70, 3, 50, "Time taken 0:50  \xC2\xB7  time left 1:10  \xC2\xB7  best 0:50"},
        {"a second slower, a star fewer", 61, 59, 3, 59, "Time taken 1:01  \xC2\xB7  time left 0:59  \xC2\xB7  best 0:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts with nothing stored, or the row before it would take the new best from
        // its first win.
        Settings::remove(keys::starsKey(0));
        Settings::remove(keys::bestSecondsKey(0));
        EXPECT_NE(win(c.firstLeft).find("a new best"), std::string::npos) << "the first win is always a best";
        EXPECT_EQ(win(c.secondLeft), c.secondLine);
        EXPECT_EQ(Settings::getInt(keys::starsKey(0), 0), c.stars);
        EXPECT_EQ(Settings::getInt(keys::bestSecondsKey(0), 0), c.bestSeconds);
    }
}

class Tiles : public testing::RuntimeTest {
protected:
    // Texts start as "x", the first tick off and the second on, each the opposite of what the test
    // expects, so a screen that writes nothing fails. Settings must be stored before this call,
    // because the screen fills its tiles by the end of this frame.
    void open() {
        loadObjects(R"([
          {"id": "s0", "name": "Stars0", "components": [{"type": "UIText", "text": "x"}]},
          {"id": "s1", "name": "Stars1", "components": [{"type": "UIText", "text": "x"}]},
          {"id": "b0", "name": "Best0", "components": [{"type": "UIText", "text": "x"}]},
          {"id": "b1", "name": "Best1", "components": [{"type": "UIText", "text": "x"}]},
          {"id": "t0", "name": "Tick0", "active": false}, {"id": "t1", "name": "Tick1"},
          {"id": "screen", "name": "Screen", "components": [{"type": "LevelTileResults", "stars": ["#s0", "#s1"],
            "bestTimes": ["#b0", "#b1"], "ticks": ["#t0", "#t1"]}]}])");
        frames(1);
    }
    std::string text(const char* name) { return component<UIText>(name).text; }
};

TEST_F(Tiles, AWonLevelShowsItsStarsTimeAndTickAndAnUnplayedOneShowsNothing) {
    Settings::setInt(keys::starsKey(0), 2);
    Settings::setInt(keys::bestSecondsKey(0), 75);
    open();
    EXPECT_EQ(text("Stars0"), MissionResult::starText(2));
    EXPECT_EQ(text("Best0"), "1:15");
    EXPECT_TRUE(object("Tick0").activeSelf());
    EXPECT_EQ(text("Stars1"), "");
    EXPECT_EQ(text("Best1"), "") << "no time for a level never won, not 0:00";
    EXPECT_FALSE(object("Tick1").activeSelf());
}

}  // namespace
}  // namespace straddle
