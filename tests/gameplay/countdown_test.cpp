// The mission countdown: its display, time-up once, holding, freezing, and the pause button.
#include <algorithm>

#include "gameplay_fixture.h"

namespace straddle {
namespace {

using testing::GameplayScene;

// One value in seconds and the exact text the countdown must draw for it.
struct DisplayCase {
    float seconds;
    const char* text;
};

// Seconds are cut towards zero, not rounded: 59.99 gives 59 and -0.5 gives 0. The zero goes before
// the minutes whatever their width, so 600 reads 010:00. Seconds of nine or less are padded,
// negative ones included, so -5.3 reads 0-5, while the minutes of -65 appear without a sign.
TEST(CountdownDisplay, MinutesAfterALeadingZeroAndSecondsPaddedUpToNine) {
    const DisplayCase cases[] = {
        {130, "02:10"}, {120, "02:00"}, {9.5f, "00:09"}, {600, "010:00"}, {59.99f, "00:59"}, {10, "00:10"},
        {0, "00:00"},   {-0.5f, "00:00"}, {-1.5f, "00:0-1"}, {-5.3f, "00:0-5"}, {-65, "01:0-5"},
    };
    for (auto& c : cases) EXPECT_EQ(TimeManager_A22::display(c.seconds), c.text) << c.seconds;
}

class Countdown : public GameplayScene {
protected:
    // Counts whole log lines, with "I " as the information prefix, so a second time-up would show
    // as 2 even though the dialog and the flag would look the same.
    int timeUpCount() {
        const auto& lines = LogSink::get().recent();
        return static_cast<int>(std::count(lines.begin(), lines.end(), "I SBB TU"));
    }
    std::string shownText() { return component<UIText>("timeText").text; }
};

TEST_F(Countdown, ALevelOf130sShows0210AndRaisesTimeUpOnceAbout130sLater) {
    drive(1);
    EXPECT_EQ(shownText(), "02:10");
    EXPECT_FALSE(TimeManager_A22::isTimeOver);
    // The two waits bracket the limit: 129.9 s is short of 130 and 130.1 s is past it, whether or
    // not the starting frame counted.
    seconds(129.9);
    EXPECT_EQ(timeUpCount(), 0);
    seconds(0.2);
    EXPECT_EQ(timeUpCount(), 1);
    EXPECT_TRUE(TimeManager_A22::isTimeOver);
    EXPECT_TRUE(shown("timesup"));
    EXPECT_EQ(Time::scale(), 0.0f);
    // Whatever happens later, time-up stays raised once.
    Time::setScale(1);
    // The pause flag stops the countdown by itself, so it must be cleared along with the scale;
    // otherwise the three seconds would pass without the countdown running and prove nothing.
    TimeManager_A22::isGamePaused = false;
    seconds(3);
    EXPECT_EQ(timeUpCount(), 1);
}

TEST_F(Countdown, AValueBetweenMinusOneAndZeroShowsZeroAndDeeperValuesShowTheirSign) {
    drive(0);
    // One frame of 1/60 s takes 0.01 to about -0.007, which still displays as 00:00.
    countdown().timeToCompleteLevel = 0.01f;
    frames(1);  // takes it below 0: time-up
    EXPECT_EQ(timeUpCount(), 1);
    frames(1);
    EXPECT_EQ(shownText(), "00:00");
    // A frame step that drives the value below -1.
    countdown().timeToCompleteLevel = 0.5f;
    TimeManager_A22::isGamePaused = false;
    Time::setScale(10);
    rt_.frame(0.25);  // 2.5 s of game time
    // 0.5 less 2.5 s of game time is -2.
    EXPECT_FLOAT_EQ(countdown().timeToCompleteLevel, -2.0f);
    // With the scale at zero the next frame redraws the text without moving the value on from -2.
    Time::setScale(0);
    frames(1);
    EXPECT_EQ(shownText(), "00:0-2");
    EXPECT_EQ(timeUpCount(), 1);
}

TEST_F(Countdown, HeldWhilePausedEvenWhenTimeRuns) {
    drive(0);
    float before = countdown().timeToCompleteLevel;
    TimeManager_A22::isGamePaused = true;
    // Setting the flag directly leaves the time scale at 1, so the flag alone must be what holds
    // the value.
    ASSERT_EQ(Time::scale(), 1.0f);
    seconds(2);
    EXPECT_FLOAT_EQ(countdown().timeToCompleteLevel, before);
    TimeManager_A22::isGamePaused = false;
    seconds(1);
    EXPECT_NEAR(countdown().timeToCompleteLevel, before - 1, 1e-3);
}

TEST_F(Countdown, DisablingFreezesValueAndDisplayAndNeverRaisesTimeUp) {
    drive(0);
    // About three frames' worth: one runs before the disabling, and the two seconds afterwards
    // would pass zero if the countdown still ran.
    countdown().timeToCompleteLevel = 0.05f;
    frames(1);
    std::string text = shownText();
    countdown().disable();
    float value = countdown().timeToCompleteLevel;
    seconds(2);
    EXPECT_FLOAT_EQ(countdown().timeToCompleteLevel, value);
    EXPECT_EQ(shownText(), text);
    EXPECT_EQ(timeUpCount(), 0);
}

TEST_F(Countdown, StartingClearsTheFlagsAndLoopsTheCameraAudio) {
    openGameplay(0);
    // The flags are static and outlive a scene, so stale values are planted after the opening;
    // only the start and its first frame can have cleared them.
    TimeManager_A22::isTimeOver = true;
    TimeManager_A22::isGamePaused = true;
    startMission();
    frames(1);
    EXPECT_FALSE(TimeManager_A22::isTimeOver);
    EXPECT_FALSE(TimeManager_A22::isGamePaused);
    EXPECT_TRUE(cameraAudio().loop);
}

TEST_F(Countdown, PauseShowsTheBannerAndThePauseDialogAndFreezes) {
    drive(0);
    // Drops the calls made while opening and starting, so the front entry is the first one the
    // pause itself makes.
    ads_.calls.clear();
    button("pauseButton").click();
    ASSERT_FALSE(ads_.calls.empty());
    EXPECT_EQ(ads_.calls.front(), "Show_TopLeftB");
    EXPECT_TRUE(logged("SBB DP"));
    EXPECT_TRUE(shown("paused"));
    EXPECT_TRUE(TimeManager_A22::isGamePaused);
    for (auto name : {"pauseButton", "gamecontrols", "Timebar", "zoomSprite"}) EXPECT_FALSE(shown(name)) << name;
    EXPECT_EQ(Time::scale(), 0.0f);
    float value = countdown().timeToCompleteLevel;
    frames(60);
    EXPECT_FLOAT_EQ(countdown().timeToCompleteLevel, value);
}

TEST_F(Countdown, PauseWithoutAZoomControlStillPauses) {
    drive(0);
    // Without the reference the pause has nothing to hide, so the sprite stays visible, yet the
    // click must still get as far as freezing time.
    countdown().zoomSprite = nullptr;
    button("pauseButton").click();
    EXPECT_EQ(Time::scale(), 0.0f);
    EXPECT_TRUE(shown("zoomSprite"));
}

TEST_F(Countdown, LeavingTheAppPausesOnlyAMissionInPlay) {
    openGameplay(0);
    App::enterBackground();  // before the start: the dialog stays, nothing freezes
    EXPECT_FALSE(shown("paused"));
    EXPECT_EQ(Time::scale(), 1.0f);

    startMission();
    frames(1);
    ads_.calls.clear();
    App::enterBackground();
    EXPECT_TRUE(shown("paused"));
    EXPECT_TRUE(TimeManager_A22::isGamePaused);
    EXPECT_EQ(Time::scale(), 0.0f);
    ASSERT_FALSE(ads_.calls.empty());
    EXPECT_EQ(ads_.calls.front(), "Show_TopLeftB") << "the pause button's path, banner first";

    // The dialog and the flag look the same after a second pause, so only the number of logged
    // pauses can tell that it did nothing.
    auto pausesLogged = [] {
        auto lines = LogSink::get().recent();
        return std::count(lines.begin(), lines.end(), "I SBB DP");
    };
    auto pauses = pausesLogged();
    App::enterBackground();  // already paused: nothing more
    EXPECT_EQ(pausesLogged(), pauses);
}

}  // namespace
}  // namespace straddle
