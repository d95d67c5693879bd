// The parking animation through a real trigger, and the ship horn.
#include "objectives/Carposeeee_MG22.h"
#include "objectives/ParkAnimContt_MG22.h"
#include "objectives_fixture.h"
#include "platform/animation.h"

namespace straddle {
namespace {

using testing::ObjectivesTest;

// The platform, its Animator, its AudioSource and the Carrier's component all start switched off,
// so finding them on later shows that something in play turned them on. The trigger is turned 90
// degrees while the car has no rotation, which makes the heading a car takes from the trigger
// visible. The ramp's keys lift it 1 m in the first second, then move it from z 50 to z 80 over
// the next three.
const char* kLoadingScene = R"(
  {"id": "trig", "name": "ParkAnim harbour", "tag": "ParkAnim", "position": [0, 0, 50], "rotation": [0, 90, 0], "components": [
     {"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true},
     {"type": "ParkAnimScript_MG22", "truckramp": "#ramp", "truckramp0": "#ramp0", "parkanimcam": "#animCam",
      "animcontent1": "#gate"}]},
  {"id": "ramp", "name": "LoadingPlatform", "active": false, "position": [0, 0, 50], "components": [
     {"type": "Animator", "enabled": false, "keys": [
        {"time": 0, "position": [0, 0, 50]}, {"time": 1, "position": [0, 1, 50]}, {"time": 4, "position": [0, 1, 80]}]},
     {"type": "AudioSource", "enabled": false}],
   "children": [{"id": "carpos", "name": "Carrier", "components": [{"type": "Carposeeee_MG22", "enabled": false}]}]},
  {"id": "ramp0", "name": "LoadingPlatformParked"},
  {"id": "animCam", "name": "ParkAnimCamera", "active": false, "position": [10, 8, 40], "components": [
     {"type": "Animator", "keys": [{"time": 0, "position": [10, 8, 40]}, {"time": 4, "position": [10, 8, 70]}]}]},
  {"id": "gate", "name": "Gate"},
  {"id": "car", "name": "Car blue_1", "components": [
     {"type": "RigidBody", "mass": 1000, "useGravity": false}, {"type": "BoxCollider", "size": [2, 1, 4]},
     {"type": "ParkAnimContt_MG22", "car": "#car", "racebtn": "#vm", "carpos": "#carpos"}]},
  {"id": "cone", "name": "Cone", "tag": "Untagged", "position": [40, 0, 0], "components": [
     {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": true}]}
)";

class ParkAnimation : public ObjectivesTest {
protected:
    void load() {
        loadLevel(kLoadingScene);
        frames(1);
    }
    // Puts the car at the centre of the trigger's 4 m box and runs the one frame that notices the
    // overlap. The timing in the tests counts on from that frame.
    void enter() {
        teleport("Car blue_1", {0, 0, 50});
        frames(1);
    }
};

TEST_F(ParkAnimation, LaysOutTheRampBeforePlay) {
    load();
    EXPECT_TRUE(logged("Ramp Hide"));
    // The scene data has these two the other way round, platform inactive and parked copy active,
    // so both states must have been changed during the first frame.
    EXPECT_TRUE(shown("LoadingPlatform"));
    EXPECT_FALSE(shown("LoadingPlatformParked"));
}

TEST_F(ParkAnimation, OtherTriggersChangeNothing) {
    load();
    // The cone is a trigger box as well, but it is not tagged ParkAnim. Overlapping a trigger is
    // therefore not enough to start the sequence.
    teleport("Car blue_1", {40, 0, 0});
    frames(2);
    EXPECT_FALSE(logged("park Anim Start"));
    EXPECT_TRUE(shown("GameControls"));
    EXPECT_TRUE(countdown().enabled());
}

TEST_F(ParkAnimation, TakesOverTheCarStopsTheClockAndPressesThePedalLater) {
    load();
    // Uses the pedal before the car enters, so the unpressed pedal checked below is a result of
    // the takeover and not just a pedal nobody touched.
    pedal().OnBtnRightPress();
    enter();
    EXPECT_TRUE(logged("park Anim Start"));
    EXPECT_FALSE(shown("GameControls"));
    EXPECT_FALSE(pedalPressed());
    auto& carrier = component<Carposeeee_MG22>("Carrier");
    EXPECT_TRUE(carrier.enabled());
    EXPECT_EQ(carrier.carrr, &object("Car blue_1"));
    EXPECT_NEAR(object("Car blue_1").transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(constraints("Car blue_1"), 0);
    EXPECT_TRUE(shown("ParkAnimCamera"));
    EXPECT_FALSE(shown("Gate"));
    EXPECT_TRUE(component<Animator>("LoadingPlatform").enabled());
    EXPECT_TRUE(component<AudioSource>("LoadingPlatform").enabled());
    EXPECT_FALSE(countdown().enabled());
    EXPECT_FALSE(component<BoxCollider>("ParkAnim harbour").enabled());

    // The ramp lifts and carries the car along; the camera travels with them.
    seconds(2);
    // Two seconds in, the ramp is one second into its three-second, 30 m run: 50 + 30 / 3 = 60.
    // The camera covers 30 m in four seconds, so it is at 40 + 15 = 55. At 10 m/s a frame is about
    // 0.17 m, which the 0.2 tolerance covers.
    Vec3 car = object("Car blue_1").transform().position();
    EXPECT_NEAR(car.y, 1, 0.05);
    EXPECT_NEAR(car.z, 60, 0.2);
    EXPECT_NEAR(object("ParkAnimCamera").transform().position().z, 55, 0.2);

    frames(210 - 120 - 1);  // 3.5 s after the car entered, less one frame
    EXPECT_FALSE(pedalPressed());
    frames(1);
    EXPECT_TRUE(pedalPressed());
    EXPECT_EQ(constraints("Car blue_1"), 0);
}

TEST_F(ParkAnimation, StartsOnce) {
    load();
    enter();
    teleport("Car blue_1", {0, 0, -30});
    frames(2);
    // An enabled carrier keeps putting the car at its own position, which would undo the teleport
    // on the next line.
    component<Carposeeee_MG22>("Carrier").disable();  // free the car to drive in again
    teleport("Car blue_1", object("ParkAnim harbour").transform().position());
    frames(2);
    // The first entry leaves the trigger's BoxCollider disabled, so driving back to the same spot
    // meets nothing and the message is logged once.
    EXPECT_EQ(count("park Anim Start"), 1);
}

// ---- ship horn ----

TEST_F(ObjectivesTest, TheHornFirstSoundsAfterTenSecondsThenEveryTen) {
    loadObjects(R"([{"id": "s", "name": "Ship", "components": [
        {"type": "AudioSource"}, {"type": "shippppsound_A22", "sound1": "horn"}]}])");
    auto& audio = component<AudioSource>("Ship");
    frames(600);  // the first frame starts the wait; ten seconds end one frame later
    EXPECT_EQ(audio.playCount(), 0);
    frames(1);
    EXPECT_EQ(audio.playCount(), 1);
    EXPECT_EQ(audio.lastPlayed().name, "horn");
    EXPECT_TRUE(logged("Play SHip horn"));
    // The next wait starts in the same frame as the horn, so later intervals are exactly 600
    // frames, without the extra frame of the first one.
    frames(599);
    EXPECT_EQ(audio.playCount(), 1);
    frames(1);
    EXPECT_EQ(audio.playCount(), 2);
    rt_.setTimeScale(0);
    // Twenty seconds' worth of frames would give two more horns if the wait ignored the time
    // scale.
    frames(1200);
    EXPECT_EQ(audio.playCount(), 2);
}

}  // namespace
}  // namespace straddle
