// The result, pause and navigation panels on the gameplay fixture: which dialog shows, when the
// game freezes, when interstitials fire, and where the buttons lead.
#include "gameplay_fixture.h"
#include "objectives/HitParkingCar_A22.h"
#include "platform/animation.h"

namespace straddle {
namespace {

using testing::GameplayScene;
using testing::concat;
using testing::kHideBanner2;
using testing::kHideBigBanner;
using testing::kShowBanner;

// Plays the result, pause and navigation dialogs through their buttons and handler calls, and
// judges them by active flags, the time scale, the recorded ad calls and the new log lines.
// Interstitial requests and delayed reloads wait in game time, so a dialog that freezes the game
// also holds them back until a button restores the scale. Log lines and ad calls pile up, which is
// why a test drops the earlier ones just before the action it compares exactly.
class Panels : public GameplayScene {
protected:
    // A whole frame runs between press and release, so the handler sees the key down; checks made
    // straight after this call look at the result of that frame.
    void backKey() {
        rt_.input().keyEvent(Key::Escape, true);
        frames(1);
        rt_.input().keyEvent(Key::Escape, false);
    }
};

// The count is logged as its remainder by two and then raised: 1 gives remainder 1, no request and
// a new count of 2; 2 gives remainder 0, the loading panel, one pending request and a count of 3.
TEST_F(Panels, OnlyEverySecondSuccessOfTheProcessQueuesAnInterstitial) {
    drive();
    skipLines();
    panels().Dia_Success();
    EXPECT_EQ(newLines(), (std::vector<std::string>{"Show Even Ad remainder=1", "SBB DS", "0"}));
    EXPECT_EQ(PanelsHandler_A22::show_even_ad, 2);
    EXPECT_TRUE(shown("success"));
    EXPECT_FALSE(shown("Loadingpanelll"));
    EXPECT_EQ(panels().pendingCount(), 0);
    EXPECT_EQ(Time::scale(), 0.0f);
    EXPECT_TRUE(missionstart_A22::again);

    drive();  // the same process: the count goes on
    // The last log line follows the stored cash, so a value other than the earlier 0 shows that it
    // is read again for this dialog.
    Settings::setInt(keys::kCash, 250);
    skipLines();
    panels().Dia_Success();
    EXPECT_EQ(newLines(), (std::vector<std::string>{"Show Even Ad remainder=0", "SBB DS", "250"}));
    EXPECT_EQ(PanelsHandler_A22::show_even_ad, 3);
    EXPECT_TRUE(shown("Loadingpanelll"));
    EXPECT_EQ(panels().pendingCount(), 1);
    // Next loads the level screen while frozen, so the queued request never fires.
    button("nextButton").click();
    // Five seconds is well past the 2 s after which a queued request fires elsewhere, so one that
    // outlived the scene change would show in the count.
    seconds(5);
    EXPECT_EQ(Scenes::currentName(), "LevelSelection_A22");
    EXPECT_EQ(ads_.interstitials(), 0);
}

TEST_F(Panels, FailureThenDelayedRestartFiresTwoRequestsAt2sAndReloadsAt4s) {
    drive();
    panels().Dia_Failed();
    EXPECT_TRUE(shown("failed"));
    EXPECT_TRUE(shown("Loadingpanelll"));
    EXPECT_EQ(cameraAudio().lastPlayed().name, "lvlfail");
    EXPECT_EQ(Time::scale(), 0.0f);
    // These 300 frames would be 5 s of play, but the scale is 0, so the request queued by the
    // failure does not come any closer.
    frames(300);
    EXPECT_EQ(ads_.interstitials(), 0);

    // Both values are static and outlive a scene, so they are given something to lose before the
    // click that has to reset them.
    HitParkingCar_A22::counter = 3;
    HitParkingCar_A22::lastHittedcar = "Car blue_1";
    // The reload brings back a scene of the same name, so only the pointer can tell the new scene
    // from the old one.
    Scene* scene = rt_.scene();
    button("failedRestartButton").click();
    EXPECT_EQ(HitParkingCar_A22::counter, 0);
    EXPECT_EQ(HitParkingCar_A22::lastHittedcar, "");
    EXPECT_EQ(Time::scale(), 1.0f);
    // The click sets time running, and both requests count their 2 s from there: nothing after 119
    // frames, both on frame 120.
    frames(119);
    EXPECT_EQ(ads_.interstitials(), 0);
    ads_.calls.clear();
    frames(1);
    EXPECT_EQ(ads_.calls, (std::vector<std::string>{"Show_Interstitial", "Show_BottomLeftLargeB", "Hide_TopLeftB",
                                                    "Show_Interstitial", "Show_BottomLeftLargeB", "Hide_TopLeftB"}));
    // 120 frames have passed since the click, so these 119 and the one after reach 240, which is 4
    // s; the old scene has to last until the very last of them.
    frames(119);
    EXPECT_EQ(rt_.scene(), scene);
    frames(1);
    EXPECT_NE(rt_.scene(), scene);
    EXPECT_EQ(Scenes::currentName(), "GamePlay_A22");
}

TEST_F(Panels, TimeUpThenDelayedRestartFiresOneRequest) {
    drive();
    // Less than one frame of 1/60 s (about 0.017 s), so the next frame runs the countdown out.
    countdown().timeToCompleteLevel = 0.01f;
    frames(1);
    ASSERT_TRUE(shown("timesup"));
    EXPECT_FALSE(shown("Loadingpanelll"));
    EXPECT_EQ(cameraAudio().clip.name, "lvlfail");
    button("timesupRestartButton").click();
    // Three seconds lies between the request at 2 s and the reload at 4 s, so the count is read
    // while the old scene still stands. It is one, not two, because running out of time queues
    // nothing itself, as the hidden loading panel shows.
    seconds(3);
    EXPECT_EQ(ads_.interstitials(), 1);
    Scene* scene = rt_.scene();
    seconds(1);
    EXPECT_NE(rt_.scene(), scene);
}

TEST_F(Panels, PauseThenResumeFiresTwoRequests2sAfterTheResume) {
    drive();
    button("pauseButton").click();
    EXPECT_TRUE(shown("paused"));
    // Longer than the 120 frames a request waits, yet none fires because the pause has stopped
    // game time.
    frames(200);
    EXPECT_EQ(ads_.interstitials(), 0);
    ads_.calls.clear();
    skipLines();
    button("resumeButton").click();
    EXPECT_EQ(ads_.calls, concat({kHideBanner2, kHideBigBanner, kShowBanner}));
    EXPECT_EQ(newLines(), (std::vector<std::string>{"HBB Resume", "SBB DP"}));
    EXPECT_FALSE(shown("paused"));
    for (auto name : {"pauseButton", "Timebar", "gamecontrols"}) EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_FALSE(TimeManager_A22::isGamePaused);
    EXPECT_FALSE(missionstart_A22::again);
    // Both requests come due on the 120th frame after the resume, however long the pause lasted.
    frames(119);
    EXPECT_EQ(ads_.interstitials(), 0);
    frames(1);
    EXPECT_EQ(ads_.interstitials(), 2);
}

// The same key is pressed in three states: before the start, while driving and after a result. The
// first and last only play the button sound; the middle one opens the pause dialog, freezes the
// game and hides the controls.
TEST_F(Panels, TheBackKeyPausesOnlyWhileDriving) {
    openGameplay();
    int sounds = cameraAudio().playCount();
    backKey();  // before the start
    EXPECT_EQ(cameraAudio().playCount(), sounds + 1);
    EXPECT_EQ(cameraAudio().lastPlayed().name, "button");
    EXPECT_FALSE(shown("paused"));
    EXPECT_EQ(Time::scale(), 1.0f);

    startMission();
    frames(1);
    backKey();  // driving
    EXPECT_TRUE(shown("paused"));
    EXPECT_EQ(Time::scale(), 0.0f);
    EXPECT_TRUE(TimeManager_A22::isGamePaused);
    EXPECT_TRUE(missionstart_A22::again);
    EXPECT_FALSE(shown("gamecontrols"));

    drive();
    panels().Dia_Success();
    // The sound count is taken again, since the new drive and the success dialog may have played
    // sounds of their own.
    sounds = cameraAudio().playCount();
    skipLines();
    backKey();  // after a result
    EXPECT_EQ(cameraAudio().playCount(), sounds + 1);
    EXPECT_FALSE(shown("paused"));
    EXPECT_TRUE(newLines().empty());
}

// One row is a single press of Next: the counter before and after it, the mission mark it stores
// and the line it logs. Below 27 the counter goes up by one, so 26 becomes 27; at 27 it returns to
// 0 and opens mission 2; at 30 it stays as it is and the mission is opened all the same.
struct NextCase {
    int unlockBefore;
    int unlockAfter;
    int missionOpen;  ///< -1: left absent
    const char* logLine;  ///< null: none
};

TEST_F(Panels, NextAdvancesTheUnlockCounterUntilTheMissionOpens) {
    const NextCase cases[] = {
        {0, 1, -1, "Unlock Next level=1"},
        {26, 27, -1, "Unlock Next level=27"},
        {27, 0, 2, nullptr},
        {30, 30, 2, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("unlock counter " + std::to_string(c.unlockBefore));
        Settings::setInt(keys::kLevelUnlock, c.unlockBefore);
        // A mark left by an earlier row would hide a missing write, or look like an unwanted one.
        Settings::remove(keys::kMissionOpen);
        drive();
        panels().Dia_Success();
        ads_.calls.clear();
        skipLines();
        button("nextButton").click();
        EXPECT_EQ(ads_.calls, concat({kHideBigBanner, kShowBanner, kHideBanner2}));
        std::vector<std::string> lines = {"HBB Next"};
        if (c.logLine) lines.push_back(c.logLine);
        EXPECT_EQ(newLines(), lines);
        EXPECT_EQ(Settings::getInt(keys::kLevelUnlock), c.unlockAfter);
        EXPECT_EQ(Settings::has(keys::kMissionOpen), c.missionOpen >= 0);
        if (c.missionOpen >= 0) {
            EXPECT_EQ(Settings::getInt(keys::kMissionOpen), c.missionOpen);
        }
        frames(1);
        EXPECT_EQ(Scenes::currentName(), "LevelSelection_A22");
    }
}

// The first result holds the screen. The later success still logs its remainder and raises the
// count from 1 to 2, but the cash line that goes with a shown dialog is absent.
TEST_F(Panels, ASuccessAfterAFailureShowsNothingButStillCounts) {
    drive();
    panels().Dia_Failed();
    skipLines();
    panels().Dia_Success();
    EXPECT_EQ(newLines(), (std::vector<std::string>{"Show Even Ad remainder=1", "SBB DS"}));
    EXPECT_FALSE(shown("success"));
    EXPECT_TRUE(shown("failed"));
    EXPECT_EQ(PanelsHandler_A22::show_even_ad, 2);
    // A second failure repeats only what lies outside the guard.
    skipLines();
    panels().Dia_Failed();
    EXPECT_EQ(newLines(), std::vector<std::string>{"SBB DF"});
}

// The time scale belongs to the runtime and not to a scene, so a freeze survives the load and
// lasts until something in the next scene lifts it on its first frame.
TEST_F(Panels, NextAndMainMenuLeaveTheGameFrozenForTheNextSceneToUnfreeze) {
    drive();
    panels().Dia_Success();
    button("nextButton").click();
    frames(1);  // the level screen replaces the scene at the end of this frame
    EXPECT_EQ(Scenes::currentName(), "LevelSelection_A22");
    EXPECT_EQ(Time::scale(), 0.0f);
    frames(1);  // ...and unfreezes when it starts
    EXPECT_EQ(Time::scale(), 1.0f);

    drive();
    button("pauseButton").click();
    ads_.calls.clear();
    button("pauseMainButton").click();
    EXPECT_EQ(ads_.calls, kHideBigBanner);
    frames(2);
    EXPECT_EQ(Scenes::currentIndex(), 1);
    EXPECT_EQ(Time::scale(), 0.0f);  // the fixture's menu stub unfreezes nothing
    loadGameplay(0);
    EXPECT_EQ(Time::scale(), 0.0f);
    frames(1);  // the gameplay scene unfreezes when its panels start
    EXPECT_EQ(Time::scale(), 1.0f);
}

// With no freeze the request needs no button to set time going: it fires after 2 s, and by 4 s the
// loading panel has closed again.
TEST_F(Panels, GameOverQueuesAnInterstitialWithoutFreezing) {
    drive();
    panels().Dia_GameOver();
    EXPECT_TRUE(shown("gameover"));
    EXPECT_EQ(Time::scale(), 1.0f);
    seconds(2);
    EXPECT_EQ(ads_.interstitials(), 1);
    seconds(2);
    EXPECT_FALSE(shown("Loadingpanelll"));
}

// The value 1 comes last because the test itself never disables the animator between calls; tried
// earlier, it could leave the animator on for the values that must not start it.
TEST_F(Panels, TheDialogButtonDelayStartsTheOuterAnimationWhenSwitchedOn) {
    drive();
    panels().Dia_Paused(true);
    EXPECT_FALSE(component<Animator>("OUTER").enabled());
    for (int other : {2, -1, 100}) {  // the switch is on only at exactly 1
        Settings::setInt(keys::kDelayButtonsOnDialogs, other);
        panels().Dia_Paused(true);
        EXPECT_FALSE(component<Animator>("OUTER").enabled()) << other;
    }
    Settings::setInt(keys::kDelayButtonsOnDialogs, 1);
    panels().Dia_Paused(true);
    EXPECT_TRUE(component<Animator>("OUTER").enabled());
    EXPECT_EQ(panels().outerr, &object("OUTER"));
}

TEST_F(Panels, TheElapsedTimeCountsOnlyWhileTimeRuns) {
    openGameplay();
    seconds(2);
    EXPECT_EQ(component<UIText>("finalTimeText").text, "Time recorded: 2 Sec");
    // Five more seconds of frames at scale 0 must leave the count at the 2 already reached.
    Time::setScale(0);
    seconds(5);
    EXPECT_EQ(panels().timeGame, 2);
}

TEST_F(Panels, TheGameplaySceneAsksForSixtyFramesASecond) {
    // Set to something other than 60 first, so that the 60 read below can only come from opening
    // the scene.
    App::setTargetFrameRate(-1);  // as the menus leave it
    openGameplay();
    EXPECT_EQ(App::targetFrameRate(), 60);
}

}  // namespace
}  // namespace straddle
