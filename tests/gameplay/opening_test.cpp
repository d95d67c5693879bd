// The opening hand-over on the gameplay fixture and the self-contained starter on a small scene.
#include "gameplay/SmoothFollow.h"
#include "gameplay/StartGameMission_A22.h"
#include "gameplay_fixture.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace straddle {
namespace {

using testing::GameplayScene;
using testing::RuntimeTest;

// Checks how play begins: first on the full gameplay scene, where the opening view gives way to
// the driving camera, then on a handful of objects around one starter component. Both parts step
// the runtime by hand and read the outcome from the objects' active flags, so a wait is measured
// in frames, 60 to the second. The starter's tests share one order: a frame after loading puts the
// car and controls in their waiting state, then startGame releases them and begins the opponent's
// timed showing and hiding.
class Opening : public GameplayScene {};

TEST_F(Opening, TheFirstFrameHandsTheViewToTheDrivingCameraAndShowsTheMissionDialog) {
    loadGameplay(0);
    EXPECT_FALSE(shown("missionDialoge"));
    frames(1);
    EXPECT_TRUE(component<CameraController>("Main Camera").enabled());
    EXPECT_FALSE(component<SmoothFollow>("Main Camera").enabled());
    EXPECT_TRUE(shown("missionDialoge"));
    EXPECT_FALSE(shown("skipButton"));
    EXPECT_FALSE(shown("Opening"));
}

class Starter : public RuntimeTest {
protected:
    // The opponent is loaded inactive, and the one frame at the end lets the starter run its own
    // start. Without that frame the waiting state that the first test looks for would not be set
    // yet.
    void SetUp() override {
        loadObjects(R"([
          {"id": "dialog", "name": "dialog"}, {"id": "controls", "name": "controls"},
          {"id": "car", "name": "car", "components": [{"type": "RigidBody"}]},
          {"id": "cam1", "name": "cam1"}, {"id": "cam2", "name": "cam2"},
          {"id": "enemy", "name": "enemy", "active": false},
          {"id": "s", "name": "Starter", "components": [{"type": "StartGameMission_A22", "dialogMission": "#dialog",
            "Controlls": "#controls", "carPlayer": "#car", "MainCamera1": "#cam1", "MainCamerA2": "#cam2",
            "EnemyCar": "#enemy"}]}
        ])");
        frames(1);
    }
    StartGameMission_A22& starter() { return component<StartGameMission_A22>("Starter"); }
    bool shown(const std::string& name) { return object(name).activeSelf(); }
};

// The opponent shows 60 frames after the start and hides 60 s after that: at 59 frames it is still
// hidden, 59.5 s after showing it is still there, and at 60.1 s it is gone.
TEST_F(Starter, WaitsWithTheCarFrozenAndReleasesItOnStart) {
    EXPECT_FALSE(shown("controls"));
    EXPECT_FALSE(shown("cam1"));
    EXPECT_EQ(component<RigidBody>("car").constraints(), kFreezeAll);
    starter().startGame();
    EXPECT_FALSE(shown("dialog"));
    EXPECT_TRUE(shown("controls"));
    EXPECT_EQ(component<RigidBody>("car").constraints(), 0);
    EXPECT_TRUE(shown("cam1"));
    EXPECT_FALSE(shown("cam2"));
    frames(59);
    EXPECT_FALSE(shown("enemy"));
    frames(1);
    EXPECT_TRUE(shown("enemy"));
    seconds(59.5);
    EXPECT_TRUE(shown("enemy")) << "the opponent stays a whole minute";
    seconds(0.6);
    EXPECT_FALSE(shown("enemy"));
}

// At scale 0 the 300 frames add no game time, so the full 60 frames are still owed once the scale
// is back at 1.
TEST_F(Starter, StartedWhileFrozenTheOpponentWaitsForGameTime) {
    rt_.setTimeScale(0);
    starter().startGame();
    frames(300);
    EXPECT_FALSE(shown("enemy"));
    rt_.setTimeScale(1);
    frames(59);
    EXPECT_FALSE(shown("enemy"));
    frames(1);
    EXPECT_TRUE(shown("enemy"));
}

// A second start runs beside the first instead of replacing it. The first shows at 1 s and hides
// at 61 s, the second shows at 31 s and hides at 91 s; so one sequence is pending at 61.5 s and
// none at 91.5 s.
TEST_F(Starter, StartedTwiceTheFirstHidingComesAMinuteAfterTheFirstShowing) {
    starter().startGame();
    seconds(30);
    starter().startGame();
    seconds(31.5);  // 61.5 s after the first start: the first sequence has hidden it
    EXPECT_FALSE(shown("enemy"));
    EXPECT_EQ(starter().pendingCount(), 1);
    seconds(30);  // the second hiding, 60 s after the second showing
    EXPECT_FALSE(shown("enemy"));
    EXPECT_EQ(starter().pendingCount(), 0);
}

}  // namespace
}  // namespace straddle
