// Strikes on parked cars, the goal trigger and the finish line, through real contacts: the
// player's car carries a trigger box, parked cars are static boxes.
#include "objectives/FinishLine_A22.h"
#include "objectives/MissionComplete_A22.h"
#include "objectives_fixture.h"

namespace straddle {
namespace {

using testing::ObjectivesTest;

// The parked cars stand 40 m apart, so a teleport can touch only one at a time. The wall has the
// same box but no parkingCar tag, which leaves the tag as the thing that decides whether a hit
// counts.
const char* kParkedCars = R"(
  {"id": "pa", "name": "ParkedA", "tag": "parkingCar", "position": [0, 0, 100], "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]},
  {"id": "pb", "name": "ParkedB", "tag": "parkingCar", "position": [40, 0, 100], "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]},
  {"id": "pc", "name": "ParkedC", "tag": "parkingCar", "position": [80, 0, 100], "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]},
  {"id": "pd", "name": "ParkedD", "tag": "parkingCar", "position": [120, 0, 100], "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]},
  {"id": "pe", "name": "ParkedE", "tag": "parkingCar", "position": [160, 0, 100], "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]},
  {"id": "wall", "name": "Wall", "position": [200, 0, 100], "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]},
  {"id": "hitText", "name": "HitText", "components": [{"type": "UIText", "text": "0"}]},
  {"id": "fixedCam", "name": "FailCameraPoint", "position": [0, 10, 0]}
)";

/// The player's car: its body is kinematic so that a teleport lands it inside a parked car,
/// and a trigger box around it feels the strike.
const char* kStrikingCar = R"(
  {"id": "car", "name": "Car blue_1", "position": [0, 0, 0], "components": [
     {"type": "RigidBody", "mass": 1000, "useGravity": false, "isKinematic": true},
     {"type": "BoxCollider", "size": [2, 1, 4], "isTrigger": true},
     {"type": "HitParkingCar_A22", "MainCamera": "#cam", "firstAndSecondExp": "spark", "LastExp": "blast",
      "targetFixedPositionss": "#fixedCam", "HitText": "#hitText"}]}
)";

class Strikes : public ObjectivesTest {
protected:
    void load() {
        loadLevel(std::string(kParkedCars) + "," + kStrikingCar);
        frames(1);
    }
    /// Puts the car into a parked car (or the wall) and back out into open road.
    void strike(const std::string& parked) {
        teleport("Car blue_1", object(parked).transform().position());
        frames(2);
        // Backing out ends the contact, so the next strike is a new entry even when it is the same
        // car.
        teleport("Car blue_1", {0, 0, -50});
        frames(2);
    }
    // Counts scene objects with exactly this name, adding each comparison as 0 or 1. The tests use
    // it to count spawned effects.
    int spawned(const std::string& name) {
        int n = 0;
        for (auto& o : rt_.scene()->objects()) n += o->name() == name;
        return n;
    }
};

TEST_F(Strikes, TheSameCarTwiceCountsOnceAndABACountsThree) {
    load();
    // The second hit on A is ignored because A was also the last car hit. B then makes 2, and A
    // counts again for 3 because B came in between: only the latest car is remembered, not every
    // car ever hit.
    strike("ParkedA");
    strike("ParkedA");
    EXPECT_EQ(HitParkingCar_A22::counter, 1);
    EXPECT_EQ(text("HitText"), "1");
    strike("ParkedB");
    strike("ParkedA");
    EXPECT_EQ(HitParkingCar_A22::counter, 3);
    EXPECT_EQ(HitParkingCar_A22::lastHittedcar, "ParkedA");
    EXPECT_EQ(text("HitText"), "3");
    // Each of the first three counted strikes leaves a spark; the blast is kept for the fourth.
    EXPECT_EQ(spawned("Spark"), 3);
    EXPECT_EQ(spawned("Blast"), 0);
}

TEST_F(Strikes, StayingInsideAParkedCarCountsOnce) {
    load();
    teleport("Car blue_1", {0, 0, 100});
    // Thirty frames of unbroken overlap must add nothing after the first contact.
    frames(30);
    EXPECT_EQ(HitParkingCar_A22::counter, 1);
}

TEST_F(Strikes, ObjectsThatAreNotParkedCarsNeverCount) {
    load();
    strike("Wall");
    EXPECT_EQ(HitParkingCar_A22::counter, 0);
    EXPECT_EQ(text("HitText"), "0");
}

TEST_F(Strikes, TheFourthStrikeHoldsCameraAndCarAndFailsThreeAndAHalfSecondsLater) {
    load();
    for (const char* parked : {"ParkedA", "ParkedB", "ParkedC"}) strike(parked);
    teleport("Car blue_1", object("ParkedD").transform().position());
    frames(1);  // the strike lands in this frame's physics step
    EXPECT_EQ(HitParkingCar_A22::counter, 4);
    EXPECT_EQ(text("HitText"), "4");
    EXPECT_EQ(spawned("Blast"), 1);
    EXPECT_EQ(cameraController().mode, CameraController::Mode::FixedPosition);
    EXPECT_EQ(cameraController().fixedPositionTarget, &object("FailCameraPoint"));
    EXPECT_EQ(constraints("Car blue_1"), kFreezeAll);
    // A fifth strike before the dialog: counted, but no effect and no second failure.
    teleport("Car blue_1", object("ParkedE").transform().position());
    frames(2);
    EXPECT_EQ(HitParkingCar_A22::counter, 5);
    // The count goes on to 5 but the text stays at 4, and the effects stay at three sparks and one
    // blast. Only the bare counter moves after the fourth strike.
    EXPECT_EQ(text("HitText"), "4");
    EXPECT_EQ(spawned("Blast") + spawned("Spark"), 4);
    // 3.5 s is 210 frames. Two have already run since the fourth strike, so 207 more leave the
    // failure one frame away.
    frames(210 - 2 - 1);  // 3.5 s after the fourth strike, less one frame
    EXPECT_FALSE(logged("SBB DF"));
    frames(1);
    EXPECT_TRUE(logged("SBB DF"));
    EXPECT_TRUE(shown("FailedPanel"));
    EXPECT_EQ(count("SBB DF"), 1);
}

TEST_F(Strikes, ASuccessFirstKeepsTheFailurePanelAway) {
    loadLevel(std::string(kParkedCars) + "," + kStrikingCar + R"(,
      {"id": "goal", "name": "Goal", "position": [0, 0, 300], "components": [
         {"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true},
         {"type": "MissionComplete_A22", "MainCamera": "#cam"}]},
      {"id": "tire", "name": "ShowTire", "position": [0, 0, 250], "components": [
         {"type": "RigidBody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider"}]})");
    frames(1);
    // The counter is static, so a test can set it directly and make the next hit the fourth
    // without driving three strikes first.
    HitParkingCar_A22::counter = 3;
    teleport("Car blue_1", object("ParkedA").transform().position());
    // Both teleports come before the same frame, so the two delays start together: success is due
    // after 3 s and failure after 3.5 s.
    teleport("ShowTire", {0, 0, 300});
    frames(1);
    EXPECT_EQ(HitParkingCar_A22::counter, 4);
    seconds(3);  // the goal's success comes first and freezes the game
    EXPECT_TRUE(logged("SBB DS"));
    EXPECT_TRUE(shown("SuccessPanel"));
    rt_.setTimeScale(1);  // even with time running again, the failure shows nothing
    // This second more than covers the half second the failure still had to wait. Its message is
    // logged, so the sequence did finish, but it found a success already recorded and left its
    // panel hidden.
    seconds(1);
    EXPECT_TRUE(logged("SBB DF"));
    EXPECT_FALSE(shown("FailedPanel"));
}

TEST_F(Strikes, ACountLeftAtFourContinuesFromFiveInTheNextMission) {
    load();
    HitParkingCar_A22::counter = 3;
    strike("ParkedA");
    // Four seconds is past the 3.5 s delay, so the first mission has fully failed before the next
    // one loads.
    seconds(4);
    EXPECT_TRUE(shown("FailedPanel"));
    // Leaving by a button that does not reset the count, into another mission.
    rt_.setTimeScale(1);
    load();
    // Drops the first mission's messages, so the check for SBB DF at the end speaks only for the
    // second one.
    LogSink::get().forget();
    strike("ParkedB");
    // Loading a scene does not clear the static counter, so it goes from 4 to 5. The failure
    // belongs to the strike that makes exactly four; a count already past that gives no text
    // change, effect, freeze or failure.
    EXPECT_EQ(HitParkingCar_A22::counter, 5);
    EXPECT_EQ(text("HitText"), "0");
    EXPECT_EQ(spawned("Spark") + spawned("Blast"), 0);
    EXPECT_EQ(constraints("Car blue_1"), 0);
    seconds(4);
    EXPECT_FALSE(logged("SBB DF"));
}

// ---- goal trigger and finish line ----

const char* kGoal = R"(
  {"id": "goal", "name": "Goal", "position": [0, 0, 50], "components": [
     {"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true},
     {"type": "MissionComplete_A22", "MainCamera": "#cam"}]},
  {"id": "tire", "name": "ShowTire", "components": [
     {"type": "RigidBody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider"}]},
  {"id": "box", "name": "Crate", "position": [10, 0, 0], "components": [
     {"type": "RigidBody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider"}]}
)";

TEST_F(Strikes, TheGoalWinsThreeSecondsAfterTheTireEnters) {
    loadLevel(kGoal);
    frames(1);
    auto& goal = component<MissionComplete_A22>("Goal");
    // The crate has the same kinematic body and sphere as the tire, so only its identity can keep
    // it from starting the sequence.
    teleport("Crate", {0, 0, 50});
    frames(2);
    EXPECT_EQ(goal.pendingCount(), 0);
    teleport("ShowTire", {0, 0, 50});
    frames(1);
    EXPECT_EQ(goal.pendingCount(), 1);
    // Three seconds is 180 frames; these 179 stop just short and the next frame completes the
    // wait.
    frames(179);
    EXPECT_FALSE(logged("SBB DS"));
    frames(1);
    EXPECT_TRUE(logged("SBB DS"));
}

TEST_F(Strikes, EnteringTheGoalTwiceStartsTwoSuccessSequences) {
    loadLevel(kGoal);
    frames(1);
    // Both entries fall within eight frames, far less than the 180 a sequence waits, so the first
    // is still pending when the second starts. Entries are not merged or refused.
    for (int pass = 0; pass < 2; ++pass) {
        teleport("ShowTire", {0, 0, 50});
        frames(2);
        teleport("ShowTire", {0, 0, 0});
        frames(2);
    }
    EXPECT_EQ(component<MissionComplete_A22>("Goal").pendingCount(), 2);
}

TEST_F(Strikes, TheFinishLineSoundsForWhateverRunsIntoIt) {
    // The line's box is solid, not a trigger, so the sound answers a real collision. The object
    // that hits it is an opponent's car, which shows that the player's car is not required.
    loadLevel(std::string(R"(
      {"id": "line", "name": "FinishLine", "position": [0, 0, 30], "components": [
         {"type": "BoxCollider", "size": [10, 2, 1]}, {"type": "AudioSource"},
         {"type": "FinishLine_A22", "clip": "finish"}]},)") +
              testing::carJson("o", "Opponent", "[0, 0, 0]"));
    frames(1);
    teleport("Opponent", {0, 0, 30});
    frames(1);
    auto& audio = component<AudioSource>("FinishLine");
    EXPECT_EQ(audio.playCount(), 1);
    EXPECT_EQ(audio.lastPlayed().name, "finish");
}

}  // namespace
}  // namespace straddle
