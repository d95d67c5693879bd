// Parking bays reached through real contacts: a car teleported into the bay's box.
#include "objectives/Parking_A22.h"
#include "objectives/Parkingtwoo_A22.h"
#include "objectives_fixture.h"
#include "objectives/DirectionalArroww_MG22.h"
#include "platform/animation.h"

namespace straddle {
namespace {

using testing::ObjectivesTest;

// ---- Parking_A22 ----

const char* kBayObjects = R"(
  {"id": "bay", "name": "Bay", "position": [0, 0, 20], "components": [
     {"type": "BoxCollider", "size": [4, 2, 6]},
     {"type": "Parking_A22", "P2_L1": "#p2l1", "P2_L2": "#p2l2", "P2_L3": "#p2l3", "P2_L4": "#p2l4",
      "P3_L1": "#p3l1", "P3_L2": "#p3l2", "P3_L3": "#p3l3", "P3_L4": "#p3l4",
      "One": "#one", "Two": "#two", "cam11": "#cam11", "cam22": "#cam22", "counterBack": "#counterText"}]},
  {"id": "p2l1", "name": "P2_L1"}, {"id": "p2l2", "name": "P2_L2"}, {"id": "p2l3", "name": "P2_L3"},
  {"id": "p2l4", "name": "P2_L4"}, {"id": "p3l1", "name": "P3_L1"}, {"id": "p3l2", "name": "P3_L2"},
  {"id": "p3l3", "name": "P3_L3"}, {"id": "p3l4", "name": "P3_L4"},
  {"id": "one", "name": "StageOne"}, {"id": "two", "name": "StageTwo", "active": false},
  {"id": "cam11", "name": "Cam11"}, {"id": "cam22", "name": "Cam22"},
  {"id": "tc1", "name": "TruckCam1", "tag": "truckCam1", "components": [
     {"type": "PositionTween", "enabled": false, "from": [0, 0, 0], "to": [0, 0, 10], "duration": 4}]},
  {"id": "tc2", "name": "TruckCam2", "tag": "truckCam2", "components": [
     {"type": "PositionTween", "enabled": false, "from": [5, 0, 0], "to": [5, 0, 10], "duration": 4}]}
)";

class ParkingBay : public ObjectivesTest {
protected:
    // The vehicles start at z 0 and the bay's box spans z 17 to 23, so nothing touches it until a
    // test parks something. The build index decides which stage-two object the first car opens.
    void load(int buildIndex = 5) {
        loadLevel(std::string(kBayObjects) + "," + testing::carJson("c1", "Car blue_1", "[0, 0, 0]") + "," +
                      testing::carJson("c2", "Car blue_2", "[10, 0, 0]") + "," +
                      testing::carJson("c3", "Car blue_3", "[20, 0, 0]") + "," +
                      testing::carJson("t", "Truck", "[30, 0, 0]"),
                  buildIndex);
        frames(1);
    }
    /// Drives a car into the bay and lets the contact be reported.
    void park(const std::string& car) {
        // The teleport only moves the body; the contact reaches the bay in the physics step of the
        // following frame, so checks must wait for that frame.
        teleport(car, {0, 0, 20});
        frames(1);
    }
};

TEST_F(ParkingBay, HidesEveryStageObjectBeforeTheFirstFrame) {
    load();
    // All eight are active in the scene data, so finding them hidden means the bay did it at its
    // start.
    for (const char* name : {"P2_L1", "P2_L2", "P2_L3", "P2_L4", "P3_L1", "P3_L2", "P3_L3", "P3_L4"})
        EXPECT_FALSE(shown(name)) << name;
}

TEST_F(ParkingBay, TheFirstCarEndsStageOneAndHandsOverToTheNextCar) {
    load(5);
    Settings::setInt(keys::kSelectedPlayer, 1);
    // The count and the name are set to leftovers from a previous car so that the reset shows. The
    // counter text likewise starts at "2" in the scene.
    HitParkingCar_A22::counter = 3;
    HitParkingCar_A22::lastHittedcar = "ParkedCar";
    park("Car blue_1");
    EXPECT_TRUE(logged("loaded levl Our:5"));
    EXPECT_EQ(HitParkingCar_A22::counter, 0);
    EXPECT_EQ(HitParkingCar_A22::lastHittedcar, "");
    EXPECT_EQ(text("CounterText"), "0");
    EXPECT_EQ(constraints("Car blue_1"), kFreezeAll);
    EXPECT_FALSE(shown("Bay"));
    EXPECT_FALSE(shown("StageOne"));
    EXPECT_TRUE(shown("StageTwo"));
    EXPECT_TRUE(shown("P2_L2"));  // build index 5
    for (const char* name : {"P2_L1", "P2_L3", "P2_L4", "P3_L2"}) EXPECT_FALSE(shown(name)) << name;
    // The handover moves the selected number into the previous one and then adds one: 1 becomes
    // previous, 2 becomes selected. The default of -1 keeps a missing key from looking like a real
    // player.
    EXPECT_EQ(Settings::getInt(keys::kPreviousPlayer, -1), 1);
    EXPECT_EQ(Settings::getInt(keys::kSelectedPlayer, -1), 2);
}

TEST_F(ParkingBay, OutsideTheFourLevelScenesTheNextStageStillOpens) {
    load(9);
    // Index 9 has no stage-two object of its own, so only the general switch from StageOne to
    // StageTwo is expected.
    park("Car blue_1");
    EXPECT_TRUE(logged("loaded levl Our:9"));
    EXPECT_TRUE(shown("StageTwo"));
    for (const char* name : {"P2_L1", "P2_L2", "P2_L3", "P2_L4"}) EXPECT_FALSE(shown(name)) << name;
}

TEST_F(ParkingBay, TheSecondCarWinsAfterTheCameraShowAndTenSeconds) {
    load();
    Settings::setInt(keys::kSelectedPlayer, 1);
    Settings::setInt(keys::kPreviousPlayer, 0);
    HitParkingCar_A22::counter = 2;
    park("Car blue_2");
    EXPECT_EQ(HitParkingCar_A22::counter, 0);
    EXPECT_EQ(text("CounterText"), "0");
    EXPECT_EQ(constraints("Car blue_2"), kFreezeAll);
    // The camera show swaps components on the main camera: the controller goes off and the follow
    // component, disabled in the scene, takes over with its own target and distances.
    EXPECT_FALSE(cameraController().enabled());
    EXPECT_TRUE(follow().enabled());
    EXPECT_EQ(follow().target, &object("Cam11"));
    EXPECT_FLOAT_EQ(follow().distance, 10);
    EXPECT_FLOAT_EQ(follow().height, 5);
    EXPECT_TRUE(logged("displayfirstcam"));
    // The bay's data has no link to the truck cameras; they carry only tags. Both tweens start
    // disabled, so being enabled here is the bay's work.
    EXPECT_TRUE(component<PositionTween>("TruckCam1").enabled());
    EXPECT_TRUE(component<PositionTween>("TruckCam2").enabled());
    EXPECT_EQ(LogSink::get().errorCount(), 0);  // the vehicle manager was found and held the car
    // The last car's arrival sends the selection back to 0 for the next run instead of advancing
    // it as the first car does.
    EXPECT_EQ(Settings::getInt(keys::kSelectedPlayer, -1), 0);
    EXPECT_EQ(Settings::getInt(keys::kPreviousPlayer, -1), 0);
    EXPECT_TRUE(shown("Bay"));

    seconds(2);  // the truck cameras travel for all to see
    // Two of the tween's four seconds cover half of 0 to 10. It moves about 0.04 per frame, so the
    // tolerance allows a start that is a frame or two off.
    EXPECT_NEAR(object("TruckCam1").transform().localPosition().z, 5.0f, 0.1f);
    // Five seconds after the arrival the follow camera changes from the first target to the
    // second.
    seconds(3);
    EXPECT_EQ(follow().target, &object("Cam22"));
    // The 2 s and 3 s above are 300 frames, so this reaches 599 and the win must still be pending.
    frames(299);  // ten seconds after the arrival, less one frame
    EXPECT_FALSE(logged("SBB DS"));
    EXPECT_TRUE(countdown().enabled());  // the clock keeps running at this kind of bay
    // Frame 600 completes the ten seconds, and the log line and the success panel must come
    // together in it.
    frames(1);
    EXPECT_TRUE(logged("SBB DS"));
    EXPECT_TRUE(shown("SuccessPanel"));
}

// Each stage hide, the One/Two switch and the stage-two show are steps of their own: a missing
// object skips its step and the rest of the reaction still happens.
struct MissingCase {
    // The name of the link on the bay that is set to null. The object itself stays in the scene,
    // but the bay can no longer reach it.
    const char* field;
    // Picks the stage-two object the first car should open: 4 gives P2_L1, 5 gives P2_L2 and 6
    // gives P2_L3.
    int buildIndex;
    // Leaves out the object whose link was removed, since the bay has no way to hide it.
    std::vector<const char*> hidden;  ///< after the first frame
    bool twoShown;                    ///< after the first car parked
    const char* stageTwo;             ///< shown after the first car parked; null: none
};

TEST_F(ParkingBay, AMissingStageObjectSkipsOnlyItsOwnStep) {
    // Losing "One" also keeps StageTwo hidden, because the One/Two switch is a single step needing
    // both links, yet P2_L2 still opens. Losing P2_L2 at index 5 does the reverse: StageTwo opens
    // and no stage-two object is expected.
    const MissingCase cases[] = {
        {"P2_L1", 4, {"P3_L1", "P2_L2", "P3_L2", "P2_L3", "P3_L3", "P2_L4", "P3_L4"}, true, nullptr},
        {"P3_L1", 5, {"P2_L1", "P2_L2", "P3_L2", "P2_L3", "P3_L3", "P2_L4", "P3_L4"}, true, "P2_L2"},
        {"P3_L4", 5, {"P2_L1", "P3_L1", "P2_L2", "P3_L2", "P2_L3", "P3_L3", "P2_L4"}, true, "P2_L2"},
        {"One", 5, {"P2_L1", "P3_L1", "P2_L2", "P3_L2", "P2_L3", "P3_L3", "P2_L4", "P3_L4"}, false, "P2_L2"},
        {"Two", 6, {"P2_L1", "P3_L1", "P2_L2", "P3_L2", "P2_L3", "P3_L3", "P2_L4", "P3_L4"}, false, "P2_L3"},
        {"P2_L2", 5, {"P2_L1", "P3_L1", "P3_L2", "P2_L3", "P3_L3", "P2_L4", "P3_L4"}, true, nullptr},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(std::string("without ") + c.field);
        // A fresh copy for each case, so that one case's null link does not carry into the next.
        std::string objects = kBayObjects;
        // The search text includes the colon and the "#, so it matches the bay's link and not an
        // object's "name" with the same word.
        std::string link = "\"" + std::string(c.field) + "\": \"#";
        size_t at = objects.find(link);
        // Without a match the replace below would be given an invalid position, so the test stops
        // here.
        ASSERT_NE(at, std::string::npos);
        // Replaces from the field's opening quote through the closing quote of its reference, so
        // "One": "#one" becomes "One": null and the comma after it stays in place.
        objects.replace(at, objects.find('"', at + link.size()) + 1 - at, "\"" + std::string(c.field) + "\": null");
        loadLevel(objects + "," + testing::carJson("c1", "Car blue_1", "[0, 0, 0]"), c.buildIndex);
        frames(1);
        for (const char* name : c.hidden) EXPECT_FALSE(shown(name)) << name;
        // The previous case leaves 1 here, and without the reset the handover would end at 2
        // instead of the expected 1.
        Settings::setInt(keys::kSelectedPlayer, 0);
        HitParkingCar_A22::lastHittedcar = "Parked 1";
        teleport("Car blue_1", {0, 0, 20});
        frames(1);
        EXPECT_EQ(shown("StageTwo"), c.twoShown);
        if (c.stageTwo) {
            EXPECT_TRUE(shown(c.stageTwo)) << c.stageTwo;
        }
        // the rest of the reaction: the car held, the bay gone, the next car's turn
        EXPECT_EQ(constraints("Car blue_1"), kFreezeAll);
        EXPECT_EQ(HitParkingCar_A22::lastHittedcar, "");
        EXPECT_FALSE(shown("Bay"));
        EXPECT_EQ(Settings::getInt(keys::kSelectedPlayer, -1), 1);
    }
}

TEST_F(ParkingBay, TheThirdCarAndOtherObjectsChangeNothing) {
    load();
    Settings::setInt(keys::kSelectedPlayer, 1);
    HitParkingCar_A22::counter = 2;
    // Both go into the same loaded scene, one after the other, so any reaction to the first would
    // still show in the checks after the loop.
    for (const char* name : {"Car blue_3", "Truck"}) {
        park(name);
        EXPECT_EQ(constraints(name), 0) << name;
    }
    // The level message is logged for whatever touches the bay, before the name matters, so two
    // contacts give two lines even though nothing else changes.
    EXPECT_EQ(count("loaded levl Our:5"), 2);
    EXPECT_EQ(HitParkingCar_A22::counter, 2);
    // This is still the text from the scene data, so the bay has not rewritten it.
    EXPECT_EQ(text("CounterText"), "2");
    EXPECT_TRUE(shown("Bay"));
    EXPECT_TRUE(shown("StageOne"));
    EXPECT_FALSE(shown("StageTwo"));
    EXPECT_EQ(Settings::getInt(keys::kSelectedPlayer, -1), 1);
    EXPECT_TRUE(cameraController().enabled());
}

// ---- Parkingtwoo_A22 ----

const char* kChainObjects = R"(
  {"id": "route", "name": "Route", "tag": "checkpoint_Cont", "components": [
     {"type": "CheckpointController_MG22", "checkpoints": ["#cp0", "#cp1"]}]},
  {"id": "cp0", "name": "Checkpoint0", "active": false},
  {"id": "cp1", "name": "Checkpoint1", "active": false},
  {"id": "arrow", "name": "GuideArrow", "tag": "arrow", "components": [{"type": "DirectionalArroww_MG22"}]},
  {"id": "pointer", "name": "BayPointer", "tag": "parkpointt"},
  {"id": "bayA", "name": "BayA", "position": [0, 0, 20], "components": [
     {"type": "BoxCollider", "size": [4, 2, 6]},
     {"type": "Parkingtwoo_A22", "nextprk": "#bayB", "objcont": "#holder", "counterBack": "#counterText"}]},
  {"id": "bayB", "name": "BayB", "active": false, "position": [0, 0, 60], "components": [
     {"type": "BoxCollider", "size": [4, 2, 6]},
     {"type": "Parkingtwoo_A22", "FinishCam": "#finishCam", "FinishCamOuter": "#finishRig", "counterBack": "#counterText"}]},
  {"id": "holder", "name": "Holder", "components": [
     {"type": "Objconttt_A22", "elvatebtn2": "#up2", "elvatebtn3": "#up3", "Elevator": "#lift"}]},
  {"id": "up2", "name": "ElevateButton2", "active": false},
  {"id": "up3", "name": "ElevateButton3"},
  {"id": "lift", "name": "Lift", "components": [{"type": "Animator", "loop": true,
     "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 1, 0]}]}]},
  {"id": "finishCam", "name": "FinishCam", "position": [3, 4, 5]},
  {"id": "finishRig", "name": "FinishRig", "active": false}
)";

class BayChain : public ObjectivesTest {
protected:
    void load() {
        // BayB has no objcont link, whereas BayA points to the holder. The second car therefore
        // carries its own Objconttt_A22 linked to the lift, and the final-bay test expects that
        // lift to stop.
        loadLevel(std::string(kChainObjects) + "," +
                  testing::carJson("c1", "Car blue_1", "[0, 0, 0]") + "," +
                  testing::carJson("c2", "Car blue_2", "[10, 0, 0]",
                                   R"(, {"type": "Objconttt_A22", "Elevator": "#lift"})") + "," +
                  testing::carJson("c3", "Car blue_3", "[20, 0, 0]") + "," +
                  testing::carJson("o", "Opponent", "[30, 0, 0]"));
        frames(1);
        // With the first checkpoint hidden, its reappearance is a sign that the route was
        // restarted and not a leftover of the start.
        object("Checkpoint0").hide();  // as if the route had moved on
    }
    // The bay is chosen by position: z 20 is BayA and z 60 is BayB, far enough apart that a car
    // touches only one.
    void park(const std::string& car, Vec3 at) {
        teleport(car, at);
        frames(1);
    }
};

TEST_F(BayChain, AnIntermediateBayHandsOverToTheNextCar) {
    load();
    Settings::setInt(keys::kSelectedPlayer, 0);
    HitParkingCar_A22::counter = 3;
    // the next car's first touch of the car struck last must count as a strike
    HitParkingCar_A22::lastHittedcar = "Parked 2";
    park("Car blue_1", {0, 0, 20});
    EXPECT_TRUE(logged("loaded levl Our:4"));
    // The arrow and the pointer are not linked from the bay; tags mark them in the scene. Both
    // start visible, so the arrival must have hidden them.
    EXPECT_FALSE(shown("GuideArrow"));
    EXPECT_FALSE(shown("BayPointer"));
    EXPECT_EQ(HitParkingCar_A22::counter, 0);
    EXPECT_EQ(HitParkingCar_A22::lastHittedcar, "");
    EXPECT_EQ(text("CounterText"), "0");
    EXPECT_EQ(constraints("Car blue_1"), kFreezeAll);
    EXPECT_FALSE(shown("BayA"));
    // The nextprk link makes BayA an intermediate bay: it hides itself and opens BayB, which
    // starts inactive, instead of ending the level.
    EXPECT_TRUE(shown("BayB"));
    EXPECT_EQ(Settings::getInt(keys::kPreviousPlayer, -1), 0);
    EXPECT_EQ(Settings::getInt(keys::kSelectedPlayer, -1), 1);
    // The scene starts with button 3 shown and button 2 hidden, so both checks need a real change
    // made through the holder.
    EXPECT_FALSE(shown("ElevateButton3"));
    EXPECT_TRUE(shown("ElevateButton2"));
    EXPECT_TRUE(logged("STart2 Cal"));
}

TEST_F(BayChain, TheFinalBayWinsStopsTheClockAndReactsOnce) {
    load();
    // BayB starts inactive and would normally be opened by a car reaching BayA. This test skips
    // that part, so the bay is shown by hand.
    object("BayB").show();
    Settings::setInt(keys::kSelectedPlayer, 1);
    Settings::setInt(keys::kPreviousPlayer, 0);
    // The pedal is held down before the arrival, so finding it released afterwards is the win's
    // doing.
    pedal().OnBtnRightPress();
    HitParkingCar_A22::counter = 1;
    HitParkingCar_A22::lastHittedcar = "Parked 2";
    frames(1);
    park("Car blue_2", {0, 0, 60});
    EXPECT_EQ(HitParkingCar_A22::lastHittedcar, "");

    EXPECT_FALSE(shown("GameControls"));
    EXPECT_TRUE(shown("ParkingBar"));
    EXPECT_FALSE(pedalPressed());
    EXPECT_TRUE(shown("FinishRig"));
    // The rig has no position in the scene data, so z 60 shows that it was moved to the place of
    // the arrival.
    EXPECT_FLOAT_EQ(object("FinishRig").transform().position().z, 60);
    // This kind of bay keeps the camera controller and fixes it at the finish camera, unlike
    // Parking_A22, which hands over to the follow component.
    EXPECT_EQ(cameraController().mode, CameraController::Mode::FixedPosition);
    EXPECT_EQ(cameraController().fixedPositionTarget, &object("FinishCam"));
    // Switching off the collider is what makes the win happen once: a later car gets no contact,
    // so no second reaction can start.
    EXPECT_FALSE(component<BoxCollider>("BayB").enabled());
    EXPECT_FALSE(component<Animator>("Lift").enabled());
    EXPECT_EQ(HitParkingCar_A22::counter, 0);
    EXPECT_EQ(constraints("Car blue_2"), kFreezeAll);
    EXPECT_EQ(Settings::getInt(keys::kSelectedPlayer, -1), 0);
    EXPECT_EQ(Settings::getInt(keys::kPreviousPlayer, -1), 0);
    // The clock stops on arrival here, while at a Parking_A22 bay it runs on until the win.
    EXPECT_FALSE(countdown().enabled());
    EXPECT_EQ(count("STart2 Cal"), 1);

    // A second car touching the finished bay finds nothing to touch.
    park("Car blue_3", {0, 0, 60});
    frames(2);
    EXPECT_EQ(count("loaded levl Our:4"), 1);
    EXPECT_EQ(constraints("Car blue_3"), 0);

    // 2.5 s are 150 frames. Three have already passed with the second car, and one is held back
    // for the step below, so 146 remain.
    frames(150 - 1 - 3);  // 2.5 s after the arrival, less one frame
    EXPECT_FALSE(logged("SBB DS"));
    frames(1);
    EXPECT_TRUE(logged("SBB DS"));
}

TEST_F(BayChain, OtherObjectsChangeNothingButStillRestartTheRoute) {
    load();
    Settings::setInt(keys::kSelectedPlayer, 0);
    HitParkingCar_A22::counter = 2;
    park("Opponent", {0, 0, 20});
    EXPECT_TRUE(logged("loaded levl Our:4"));
    // The route restart does not depend on who touched the bay, so it is logged even though the
    // handover is skipped.
    EXPECT_TRUE(logged("STart2 Cal"));
    EXPECT_TRUE(shown("BayA"));
    EXPECT_FALSE(shown("BayB"));
    EXPECT_TRUE(shown("GuideArrow"));
    EXPECT_EQ(HitParkingCar_A22::counter, 2);
    EXPECT_EQ(constraints("Opponent"), 0);
    EXPECT_EQ(Settings::getInt(keys::kSelectedPlayer, -1), 0);

    // The restart is delayed by half a second, 30 frames: after 29 the checkpoint must still be
    // hidden, and the next frame shows it.
    frames(29);
    EXPECT_FALSE(shown("Checkpoint0"));
    frames(1);  // half a second after the collision
    EXPECT_TRUE(logged("start2 call1"));
    EXPECT_TRUE(logged("start2 call2"));
    EXPECT_TRUE(shown("Checkpoint0"));
    // The restart also turns the arrow back to the first checkpoint, so the guide and the route
    // agree again.
    EXPECT_EQ(component<DirectionalArroww_MG22>("GuideArrow").target, &object("Checkpoint0"));
}

TEST_F(BayChain, ASecondIntermediateBayDoesNotStallOnTheArrowTheFirstOneHid) {
    load();
    // A three-car chain: A -> B -> C; the arrow is already hidden when B is reached.
    object("GuideArrow").hide();
    Settings::setInt(keys::kSelectedPlayer, 1);
    // BayA stands in for the middle bay, with the second car arriving. If the hidden arrow cut the
    // reaction short, the selection would stay at 1 or BayB would stay hidden.
    park("Car blue_2", {0, 0, 20});
    EXPECT_EQ(Settings::getInt(keys::kSelectedPlayer, -1), 2);
    EXPECT_TRUE(shown("BayB"));
}

}  // namespace
}  // namespace straddle
