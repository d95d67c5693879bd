// The panels' hold on the player's car, the offer dialogs, the immediate restart, and the log
// lines and interstitials that a repeated result dialog still produces.
#include "gameplay_fixture.h"
#include "objectives/HitParkingCar_A22.h"
#include "platform/physics.h"

namespace straddle {
namespace {

using testing::GameplayScene;
using testing::concat;
using testing::kHideBanner2;
using testing::kHideBigBanner;
using testing::kShowBanner;

class Dialogs : public GameplayScene {
protected:
    RigidBody& carBody() { return component<RigidBody>("car1"); }
    /// The physics has the car when a few frames move it: the fixture has no ground to stand on.
    bool carMovesByItself() {
        Vec3 before = object("car1").transform().position();
        frames(10);
        return distance(object("car1").transform().position(), before) > 1e-3f;
    }
};

TEST_F(Dialogs, PauseAndTimeUpHoldTheCarAndResumeHandsItBackToThePhysics) {
    drive();
    ASSERT_FALSE(carBody().kinematic());

    button("pauseButton").click();
    EXPECT_TRUE(carBody().kinematic());
    button("resumeButton").click();
    EXPECT_FALSE(carBody().kinematic());
    EXPECT_TRUE(carMovesByItself());

    rt_.input().keyEvent(Key::Escape, true);  // the back key pauses the same way
    frames(1);
    rt_.input().keyEvent(Key::Escape, false);
    EXPECT_TRUE(carBody().kinematic());
    button("resumeButton").click();
    EXPECT_FALSE(carBody().kinematic());

    countdown().timeToCompleteLevel = 0.01f;
    frames(1);
    ASSERT_TRUE(shown("timesup"));
    EXPECT_TRUE(carBody().kinematic());
    EXPECT_EQ(Time::scale(), 0.0f);
    EXPECT_TRUE(TimeManager_A22::isGamePaused);
    Time::setScale(1);  // even with time running again the held car stays where it is
    EXPECT_FALSE(carMovesByItself());
}

TEST_F(Dialogs, TheImmediateRestartForgetsTheStrikesAndReloadsTheLevel) {
    drive();
    panels().Dia_Failed();
    HitParkingCar_A22::counter = 3;
    HitParkingCar_A22::lastHittedcar = "Car blue_1";
    Scene* scene = rt_.scene();
    skipLines();
    panels().Btn_Restart();
    EXPECT_EQ(newLines(), std::vector<std::string>{"HBB Restrt"});
    EXPECT_EQ(HitParkingCar_A22::counter, 0);
    EXPECT_EQ(HitParkingCar_A22::lastHittedcar, "");
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_EQ(cameraAudio().lastPlayed().name, "button");
    frames(1);
    EXPECT_NE(rt_.scene(), scene);
    EXPECT_EQ(Scenes::currentName(), "GamePlay_A22");
}

TEST_F(Dialogs, ALaterResultDialogStillQueuesItsInterstitial) {
    // Success first, then a failure: the failure shows nothing but still schedules its request.
    drive();
    panels().Dia_Success();  // the first success of the process: no request
    ASSERT_EQ(panels().pendingCount(), 0);
    object("Loadingpanelll").hide();
    panels().Dia_Failed();
    EXPECT_FALSE(shown("failed"));
    EXPECT_TRUE(shown("Loadingpanelll"));
    EXPECT_EQ(panels().pendingCount(), 1);

    // Failure first, then a success on an even count: the same.
    drive();
    PanelsHandler_A22::show_even_ad = 2;
    panels().Dia_Failed();
    ASSERT_EQ(panels().pendingCount(), 1);
    panels().Dia_Success();
    EXPECT_FALSE(shown("success"));
    EXPECT_EQ(panels().pendingCount(), 2);
    Time::setScale(1);
    seconds(2);
    EXPECT_EQ(ads_.interstitials(), 2);
}

struct LineCase {
    const char* what;
    void (PanelsHandler_A22::*operation)();
    std::vector<std::string> lines;
};

TEST_F(Dialogs, EachDialogAndButtonLogsItsLine) {
    const LineCase cases[] = {
        {"game over", &PanelsHandler_A22::Dia_GameOver, {"SBB GO"}},
        {"resume after an offer", &PanelsHandler_A22::GameResume, {"HBB Resume"}},
        {"declined nitro", &PanelsHandler_A22::Nitrocross, {"HBB Resume"}},
        {"declined health", &PanelsHandler_A22::cross, {"SBB DF"}},
        {"main menu", &PanelsHandler_A22::Btn_Main, {"HBB Resume"}},
        {"time up", &PanelsHandler_A22::Dia_TimesUp, {"SBB TU"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        drive();
        skipLines();
        (panels().*c.operation)();
        EXPECT_EQ(newLines(), c.lines);
        frames(1);  // a scene change asked for here happens now, before the next case loads
    }
}

/// What the screen shows after an offer step; 1 shown, 0 hidden.
struct OfferLook {
    int nitro, health, pauseButton, timebar, controls, zoom, failed;
    bool operator==(const OfferLook&) const = default;
};

struct OfferCase {
    const char* what;
    void (PanelsHandler_A22::*open)();  ///< the dialog on screen before the step; null: none
    void (PanelsHandler_A22::*step)();
    OfferLook look;
    std::vector<std::string> adCalls;
    int sounds;  ///< clips played by the step
    float timeScale;
};

TEST_F(Dialogs, OfferDialogsOpenOverTheDrivingScreenAndCloseBackToItOrToTheFailure) {
    using P = PanelsHandler_A22;
    const std::vector<std::string> backToDriving = concat({kHideBanner2, kHideBigBanner, kShowBanner});
    const OfferCase cases[] = {
        //                                            nitro health pause time ctrl zoom failed
        {"more nitro offered", nullptr, &P::Dia_GetNitros, {1, 0, 0, 0, 0, 0, 0}, {}, 0, 1},
        {"more health offered", nullptr, &P::Dia_GetHealth, {0, 1, 0, 0, 0, 0, 0}, {}, 0, 1},
        {"nitro taken", &P::Dia_GetNitros, &P::GameResume, {0, 0, 1, 1, 1, 1, 0}, backToDriving, 0, 1},
        {"health taken", &P::Dia_GetHealth, &P::GameResume, {0, 0, 1, 1, 1, 1, 0}, backToDriving, 0, 1},
        {"nitro declined", &P::Dia_GetNitros, &P::Nitrocross, {0, 0, 1, 1, 1, 1, 0}, backToDriving, 1, 1},
        // the button, then the failure's two
        {"health declined", &P::Dia_GetHealth, &P::cross, {0, 0, 0, 0, 0, 0, 1}, {}, 3, 0},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.what);
        drive();
        object("zoomSprite").hide();  // only a resume brings the zoom control back
        if (c.open) (panels().*c.open)();
        ads_.calls.clear();
        const int sounds = cameraAudio().playCount();
        (panels().*c.step)();
        OfferLook got{shown("GetMoreNitros"), shown("DiagetHealth"), shown("pauseButton"), shown("Timebar"),
                      shown("gamecontrols"), shown("zoomSprite"), shown("failed")};
        EXPECT_EQ(got, c.look);
        EXPECT_EQ(ads_.calls, c.adCalls);
        EXPECT_EQ(cameraAudio().playCount() - sounds, c.sounds);
        EXPECT_EQ(Time::scale(), c.timeScale);
    }
}

}  // namespace
}  // namespace straddle
