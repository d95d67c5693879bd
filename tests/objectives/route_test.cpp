// The checkpoint route through real triggers, and the small pointer behaviours.
#include <functional>

#include "objectives/ArrowScript_MG22.h"
#include "objectives/Carposeeee_MG22.h"
#include "objectives/DirectionalArroww_MG22.h"
#include "objectives/EnableParkingArrow_A22.h"
#include "objectives/ParkingArrowMove_A22.h"
#include "objectives/PathShow_A22.h"
#include "objectives/TargetPod_A22.h"
#include "objectives_fixture.h"

namespace straddle {
namespace {

using testing::ObjectivesTest;

// Builds one inactive checkpoint at z = 50 * (k + 1), so checkpoint 0 is at 50 and checkpoint 2 at
// 150. The extra text is spliced in straight after the ChckpointHandler field, so it has to begin
// with its own comma.
std::string checkpointJson(int k, const std::string& extra = "") {
    std::string n = std::to_string(k);
    return R"({"id": "cp)" + n + R"(", "name": "Checkpoint)" + n + R"(", "active": false, "position": [0, 0, )" +
           std::to_string(50 * (k + 1)) + R"(], "components": [
       {"type": "BoxCollider", "size": [10, 4, 1.5], "isTrigger": true},
       {"type": "Checkpointt_MG22", "ChckpointHandler": "#route")" + extra + "}]}";
}

class Route : public ObjectivesTest {
protected:
    // BasePP and Car blue_1 have the same body and box and differ only in name and starting place,
    // so a test can tell which one a checkpoint accepts. The arrow's component starts disabled and
    // only checkpoint 1 is given a prkingpoint, which lets the tests see when each is switched on.
    void load() {
        loadLevel(R"(
          {"id": "route", "name": "Route", "tag": "checkpoint_Cont", "components": [
             {"type": "AudioSource"},
             {"type": "CheckpointController_MG22", "checkpoints": ["#cp0", "#cp1", "#cp2"], "checkpointsound": "ding"}]},
          {"id": "arrow", "name": "GuideArrow", "tag": "arrow", "components": [{"type": "DirectionalArroww_MG22", "enabled": false}]},
          {"id": "pp", "name": "ParkingPoint", "active": false},
          {"id": "base", "name": "BasePP", "components": [
             {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [2, 1, 4]}]},
          {"id": "other", "name": "Car blue_1", "position": [30, 0, 0], "components": [
             {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [2, 1, 4]}]},
          )" + checkpointJson(0) + "," + checkpointJson(1, R"(, "prkingpoint": "#pp")") + "," + checkpointJson(2));
        frames(1);
    }
    // Drives an object into a checkpoint's centre and then back to z -20, clear of every
    // checkpoint box. The last frame lets the overlap end, so the next call counts as a fresh
    // entry even at the same checkpoint.
    void pass(const std::string& who, int checkpoint) {
        teleport(who, {0, 0, 50.0f * (checkpoint + 1)});
        frames(2);
        teleport(who, {0, 0, -20});
        frames(1);
    }
    CheckpointController_MG22& route() { return component<CheckpointController_MG22>("Route"); }
    GameObject* arrowTarget() { return component<DirectionalArroww_MG22>("GuideArrow").target; }
    int chimes() { return component<AudioSource>("Route").playCount(); }
};

TEST_F(Route, StartsAtTheFirstCheckpointWithTheArrowOnIt) {
    load();
    EXPECT_TRUE(shown("Checkpoint0"));
    EXPECT_FALSE(shown("Checkpoint1"));
    EXPECT_TRUE(component<DirectionalArroww_MG22>("GuideArrow").enabled());
    EXPECT_EQ(arrowTarget(), &object("Checkpoint0"));
    // The counter is a static member, shared by every controller and not tied to the loaded scene,
    // so its value has to be set again when a route starts.
    EXPECT_EQ(CheckpointController_MG22::currentcheckpoint, 0);
}

TEST_F(Route, ThreeCheckpointsPassedInOrder) {
    load();
    pass("BasePP", 0);
    EXPECT_FALSE(shown("Checkpoint0"));
    EXPECT_TRUE(shown("Checkpoint1"));
    EXPECT_EQ(arrowTarget(), &object("Checkpoint1"));
    EXPECT_TRUE(logged("Update CheckPoints"));
    EXPECT_TRUE(logged("I value=1"));
    EXPECT_TRUE(logged("Current Checkpoint value=1"));
    // Checkpoint 0 has no prkingpoint, so passing it must leave the parking point hidden.
    EXPECT_FALSE(shown("ParkingPoint"));

    pass("BasePP", 1);
    EXPECT_TRUE(shown("ParkingPoint"));  // revealed by the checkpoint that has one
    EXPECT_TRUE(shown("Checkpoint2"));
    EXPECT_EQ(arrowTarget(), &object("Checkpoint2"));

    pass("BasePP", 2);
    // After the last of three checkpoints both counters stand at 3, one past the last index. Code
    // that uses them to pick from the checkpoint list has to check the range first.
    EXPECT_EQ(CheckpointController_MG22::currentcheckpoint, 3);
    EXPECT_EQ(route().i, 3);
    for (const char* name : {"Checkpoint0", "Checkpoint1", "Checkpoint2"}) EXPECT_FALSE(shown(name)) << name;
    EXPECT_EQ(arrowTarget(), &object("Checkpoint2"));  // nothing further to point at
    // One chime per checkpoint passed, the last one included.
    EXPECT_EQ(chimes(), 3);
    EXPECT_EQ(component<AudioSource>("Route").lastPlayed().name, "ding");
}

TEST_F(Route, OnlyTheCarsBaseCountsAtACheckpoint) {
    load();
    // This car reaches the same spot with the same collider as BasePP would, so the box does
    // overlap. The checkpoint must turn it away by what it is, not by missing it.
    pass("Car blue_1", 0);
    EXPECT_TRUE(shown("Checkpoint0"));
    EXPECT_FALSE(shown("Checkpoint1"));
    EXPECT_EQ(CheckpointController_MG22::currentcheckpoint, 0);
    EXPECT_FALSE(logged("Update CheckPoints"));
}

TEST_F(Route, ARestartHalfASecondLaterBeginsAgainAtTheFirst) {
    load();
    pass("BasePP", 0);
    pass("BasePP", 1);
    route().start3();
    // The restart is delayed by half a second, which is 30 frames at 60 per second: nothing shows
    // after 29, and the next frame brings the first checkpoint back.
    frames(29);
    EXPECT_FALSE(shown("Checkpoint0"));
    frames(1);
    EXPECT_TRUE(shown("Checkpoint0"));
    EXPECT_TRUE(shown("Checkpoint2"));  // what was shown stays until the route reaches it again
    EXPECT_EQ(CheckpointController_MG22::currentcheckpoint, 0);
    EXPECT_EQ(route().i, 0);
    EXPECT_EQ(arrowTarget(), &object("Checkpoint0"));
    // This message appears only when the restart also finds the arrow; the next test shows the run
    // without it.
    EXPECT_TRUE(logged("start2 call2"));
    // Checkpoint1 was hidden when it was passed, so seeing it again proves the restarted route
    // advances as it did the first time.
    pass("BasePP", 0);
    EXPECT_TRUE(shown("Checkpoint1"));
}

TEST_F(Route, ARestartWithoutTheArrowStillResetsTheRoute) {
    load();
    pass("BasePP", 0);
    // With the arrow hidden, the restart logs its first message but not its second. The counter
    // and the first checkpoint must still be reset, so that work cannot depend on finding the
    // arrow.
    object("GuideArrow").hide();
    route().Start2();
    EXPECT_TRUE(logged("start2 call1"));
    EXPECT_FALSE(logged("start2 call2"));
    EXPECT_TRUE(shown("Checkpoint0"));
    EXPECT_EQ(CheckpointController_MG22::currentcheckpoint, 0);
}

// ---- the bobbing arrow ----

class BobbingArrow : public ObjectivesTest {
protected:
    // Places the moving arrow at height 0 with the bottom end there too, and the other end at
    // topY. Speed and height go into the JSON through std::to_string, which keeps six decimals.
    EnableParkingArrow_A22& load(float speed, float topY) {
        loadObjects(R"([{"id": "p", "name": "Pointer", "components": [
            {"type": "EnableParkingArrow_A22", "childTransform": "#a", "transformB": "#b", "sspeed": )" +
                    std::to_string(speed) + R"(}], "children": [
            {"id": "a", "name": "Arrow", "position": [0, 0, 0]},
            {"id": "b", "name": "Top", "position": [0, )" + std::to_string(topY) + R"(, 0]}]}])");
        return component<EnableParkingArrow_A22>("Pointer");
    }
    float arrowY() { return object("Arrow").transform().localPosition().y; }
};

TEST_F(BobbingArrow, GoesUpTurnsNearTheTopAndComesBack) {
    auto& bob = load(1.2f, 1.0f);
    frames(1);
    // One frame at 1.2 m/s is 1.2 / 60 = 0.02 m.
    EXPECT_NEAR(arrowY(), 1.2f / 60, 1e-5);
    float highest = 0;
    int turnedAt = -1;
    for (int f = 2; f <= 120; ++f) {
        frames(1);
        highest = std::max(highest, arrowY());
        // A nextPos height of 0 means the arrow is now heading for the bottom. The -1 start value
        // makes this keep the first such frame and ignore later turns.
        if (turnedAt < 0 && bob.nextPos.y == 0) turnedAt = f;
    }
    // 0.9 m at 1.2 m/s is 45 frames (46 when rounding leaves it a hair short): within 0.1 of
    // the top the arrow heads back down.
    EXPECT_NEAR(turnedAt, 45, 1);
    // One more step past the turning height adds 0.02 m, which the 0.03 tolerance allows.
    EXPECT_NEAR(highest, 0.9f, 0.03f);
    EXPECT_LT(arrowY(), highest);
    EXPECT_GE(arrowY(), 0.0f);
}

TEST_F(BobbingArrow, NeverOvershootsAnEnd) {
    // At this speed a frame's step would be 100 / 60, about 1.67 m, more than the whole 1 m gap.
    // The step has to stop at the end point, and the arrow must pick its new direction in the same
    // frame it arrives.
    auto& bob = load(100.0f, 1.0f);
    frames(1);
    EXPECT_FLOAT_EQ(arrowY(), 1.0f);
    EXPECT_EQ(bob.nextPos.y, 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(arrowY(), 0.0f);
    EXPECT_EQ(bob.nextPos.y, 1.0f);
}

TEST_F(BobbingArrow, WithZeroSpeedItNeverMoves) {
    auto& bob = load(0.0f, 1.0f);
    frames(120);
    EXPECT_EQ(arrowY(), 0.0f);
    // The arrow stays a full metre from the top, never within the 0.1 m that makes it turn, so its
    // destination stays the top.
    EXPECT_EQ(bob.nextPos.y, 1.0f);
}

TEST_F(BobbingArrow, WithBothEndsTogetherItStaysPut) {
    // With no gap the arrow is within turning distance from the start, and each destination is the
    // place where it already is. The exact comparison would also catch a bad value from dividing
    // by a zero distance.
    load(1.2f, 0.0f);
    frames(120);
    EXPECT_EQ(object("Arrow").transform().localPosition(), (Vec3{0, 0, 0}));
}

// ---- facing, pinning, spinning, drawing ----

TEST_F(ObjectivesTest, FacingBehavioursTurnTowardsTheirTargets) {
    // The pod is given its target in the data, while the enemy arrow is given none and has to find
    // the object tagged Enemy by itself. The targets lie along +x and -z, so the expected forward
    // vectors are plain unit axes.
    loadObjects(R"([
      {"id": "pod", "name": "Pod", "components": [{"type": "TargetPod_A22", "arrowTarget": "#t"}]},
      {"id": "arr", "name": "EnemyArrow", "components": [{"type": "ArrowScript_MG22"}]},
      {"id": "t", "name": "Target", "position": [10, 0, 0]},
      {"id": "e", "name": "Opponent", "tag": "Enemy", "position": [0, 0, -10]}])");
    frames(1);
    Vec3 podForward = object("Pod").transform().forward();
    EXPECT_NEAR(podForward.x, 1, 1e-4);
    EXPECT_EQ(component<ArrowScript_MG22>("EnemyArrow").target, &object("Opponent"));
    EXPECT_NEAR(object("EnemyArrow").transform().forward().z, -1, 1e-4);
}

TEST_F(ObjectivesTest, TheGuidanceArrowWaitsForATarget) {
    loadObjects(R"([{"id": "a", "name": "Arrow", "rotation": [0, 30, 0], "components": [{"type": "DirectionalArroww_MG22"}]}])");
    // With no target the arrow must keep its 30 degree heading and log no error, so a null target
    // counts as a normal state and not a failure.
    frames(3);
    EXPECT_NEAR(object("Arrow").transform().eulerAngles().y, 30, 1e-3);
    EXPECT_FALSE(LogSink::get().errorCount());
}

TEST_F(ObjectivesTest, TheGuidanceArrowTurnsAtTheNextFrameAfterAnythingItAimsByChanges) {
    // Pairs a label for failure messages with a change to make once the arrow has settled.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The lambdas look objects up by name when they run, so each acts on the scene its own loop
    // pass has just loaded. The cases cover every input to the aim: target, arrow position, parent
    // rotation, the arrow's own rotation and the choice of target. Writing back an unchanged
    // position is included because the aim must stay right after it.
    const Case cases[] = {
        {"nothing", [] {}},
        {"the target moves", [this] { object("Target").transform().setPosition({-8, 0, 4}); }},
        {"the arrow moves", [this] { object("Arrow").transform().setPosition({12, 0, 0}); }},
        {"the arrow is put back where it was",
         [this] { object("Arrow").transform().setPosition(object("Arrow").transform().position()); }},
        {"its mount turns under it", [this] { object("Mount").transform().setEulerAngles({0, 40, 0}); }},
        {"something else turns it", [this] { object("Arrow").transform().setEulerAngles({0, -70, 0}); }},
        {"the route names another target",
         [this] { component<DirectionalArroww_MG22>("Arrow").target = &object("Other"); }},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps one change from carrying over into the next.
        loadObjects(R"([
          {"id": "m", "name": "Mount", "position": [2, 0, 0], "children": [
             {"id": "a", "name": "Arrow", "components": [{"type": "DirectionalArroww_MG22", "target": "#t"}]}]},
          {"id": "t", "name": "Target", "position": [2, 0, 10]},
          {"id": "o", "name": "Other", "position": [-5, 0, -5]}])");
        // These frames let the arrow settle on its first target, so the single frame after the
        // change has to pick up that change alone.
        frames(2);
        c.change();
        frames(1);
        auto& arrow = component<DirectionalArroww_MG22>("Arrow");
        // The expected direction is worked out from the positions after the change. For the moved
        // target that is (-8, 0, 4) minus (2, 0, 0), or (-10, 0, 4), which normalizes to about
        // (-0.93, 0, 0.37).
        Vec3 want = (arrow.target->transform().position() - object("Arrow").transform().position()).normalized();
        Vec3 forward = object("Arrow").transform().forward();
        EXPECT_NEAR(forward.x, want.x, 1e-4) << c.what;
        EXPECT_NEAR(forward.y, want.y, 1e-4) << c.what;
        EXPECT_NEAR(forward.z, want.z, 1e-4) << c.what;
    }
}

TEST_F(ObjectivesTest, TheCarrierPinsItsCarWhileEnabled) {
    loadObjects(R"([
      {"id": "c", "name": "Carrier", "position": [1, 2, 3], "components": [{"type": "Carposeeee_MG22", "carrr": "#car"}]},
      {"id": "car", "name": "Car"}])");
    frames(1);
    EXPECT_EQ(object("Car").transform().position(), (Vec3{1, 2, 3}));
    component<Carposeeee_MG22>("Carrier").disable();
    // Moving the carrier after disabling it shows that the car is simply left where it was last
    // put.
    object("Carrier").transform().setPosition({5, 5, 5});
    frames(1);
    EXPECT_EQ(object("Car").transform().position(), (Vec3{1, 2, 3}));
}

TEST_F(ObjectivesTest, TheBayMarkerSpinsBySpeedTimesFrameTime) {
    loadObjects(R"([{"id": "m", "name": "Marker", "components": [{"type": "ParkingArrowMove_A22", "speedUp": 90}]}])");
    frames(30);
    // 90 degrees per second over 30 frames, half a second, gives 45 degrees.
    EXPECT_NEAR(object("Marker").transform().eulerAngles().y, 45, 1e-2);
    rt_.setTimeScale(0);
    frames(30);
    EXPECT_NEAR(object("Marker").transform().eulerAngles().y, 45, 1e-2);
}

TEST_F(ObjectivesTest, ThePathJoinsChildPointsButNotTheParent) {
    loadObjects(R"([{"id": "p", "name": "Path", "components": [{"type": "PathShow_A22"}], "children": [
        {"id": "a", "name": "A", "position": [0, 0, 1]}, {"id": "b", "name": "B", "position": [0, 0, 2]},
        {"id": "c", "name": "C", "position": [0, 0, 3]}]}])");
    auto lines = component<PathShow_A22>("Path").drawPath();
    // Three child points make two segments. This is an ASSERT because the lines below index into
    // the result and would read past its end if it were shorter.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first.z, 1);
    EXPECT_EQ(lines[0].second.z, 2);
    EXPECT_EQ(lines[1].second.z, 3);
    // The stored list does include the parent, hence four entries, and the drawing has to skip it.
    EXPECT_EQ(component<PathShow_A22>("Path").AllPaths.size(), 4u);
}

}  // namespace
}  // namespace straddle
