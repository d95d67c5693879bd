// Vehicle selection: start-up, hand-over through the saved keys, freezing, next and previous.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "car/VehicleManager.h"
#include "car/Vechiclemmobileinputs.h"
#include "car_fixture.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "platform/vehicle.h"

namespace straddle {
namespace {

using testing::CarTest;

// Gravity is off because these scenes have no ground to carry the cars. `extra` adds components
// and has to begin with a comma.
std::string carJson(const std::string& id, float x, const std::string& extra = "") {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0],
      "components": [{"type": "RigidBody", "useGravity": false}, {"type": "VehicleController"})" + extra + "]}";
}

class Selection : public CarTest {
protected:
    /// Two cars by default; `managerFields` adds VehicleManager fields, `cars` replaces the cars.
    void load(const std::string& managerFields = "", const std::string& cars = "") {
        // Only car1 carries a VehicleViewConfig and a VehicleDamage, so after a hand-over to it
        // the camera's values can be told from those used for car0. A caller that replaces the
        // cars still has to name them car0 and car1, since the manager refers to these ids.
        std::string carObjects = cars.empty()
            ? carJson("car0", 0) + "," +
                  carJson("car1", 10, R"(, {"type": "VehicleViewConfig", "lookAtPoint": "#look1",
                          "driverViewPoint": "#driver1", "viewDistance": 12, "viewHeight": 4, "viewDamping": 2,
                          "viewMinDistance": 5, "viewMinHeight": 1}, {"type": "VehicleDamage"})") +
                  R"(, {"id": "look1", "name": "Look1", "position": [10, 1, 0]},
                      {"id": "driver1", "name": "Driver1", "position": [10, 1.2, 0.3]})"
            : cars;
        // The scene asks for vehicle 1 on purpose of the start-up test: finding 0 afterwards shows
        // that the manager overwrote the field. `managerFields` lands inside the VehicleManager
        // component.
        loadObjects(R"([{"id": "cam", "name": "Main Camera", "components": [{"type": "CameraController"}]},
          {"id": "vm", "name": "VManager", "tag": "VManager", "components": [
            {"type": "VehicleManager", "vehicles": ["#car0", "#car1"], "ourvehicles": ["#car0", "#car1"],
             "defaultVehicle": 1, "cameraController": "#cam")" + managerFields + R"(},
            {"type": "Vechiclemmobileinputs"}, {"type": "StandardInput"}, {"type": "VehicleTelemetry"}]},
          )" + carObjects + "]");
    }
    VehicleManager& manager() { return part<VehicleManager>("vm"); }
    Vechiclemmobileinputs& touchInput() { return part<Vechiclemmobileinputs>("vm"); }
    VehicleController& car(int i) { return part<VehicleController>("car" + std::to_string(i)); }
    RigidBody& body(int i) { return part<RigidBody>("car" + std::to_string(i)); }
    // Counts recent messages that contain the text anywhere, so a short text can match several
    // different messages.
    int lines(const std::string& text) {
        auto r = LogSink::get().recent();
        return static_cast<int>(std::count_if(r.begin(), r.end(), [&](auto& l) { return l.find(text) != std::string::npos; }));
    }
};

TEST_F(Selection, StartUpResetsTheKeysShowsOnlyTheFirstCarAndSelectsIt) {
    // Values left over from an earlier run. Reading them back with -1 as the default tells a key
    // that was reset to 0 from one that was removed.
    Settings::setInt("PreviousPlayer", 4);
    Settings::setInt("SelectedPlayer", 5);
    load();
    frames(1);
    EXPECT_EQ(Settings::getInt("PreviousPlayer", -1), 0);
    EXPECT_EQ(Settings::getInt("SelectedPlayer", -1), 0);
    EXPECT_EQ(manager().defaultVehicle, 0);
    EXPECT_TRUE(byId("car0").activeSelf());
    EXPECT_FALSE(byId("car1").activeSelf());
    EXPECT_EQ(manager().m_currentVehicleIdx, 0);
    EXPECT_EQ(manager().m_currentVehicle, &car(0));
    // Touch mode: the common touch adapter drives car 0; the kit's standard input is off.
    EXPECT_EQ(manager().m_commonInput, &touchInput());
    EXPECT_TRUE(touchInput().enabled());
    EXPECT_EQ(touchInput().target, &car(0));
    EXPECT_FALSE(part<StandardInput>("vm").enabled());
    EXPECT_EQ(part<VehicleTelemetry>("vm").target, &car(0));
    // A car that is not selected is held by its inputs, with no throttle and full brake.
    EXPECT_EQ(car(1).throttleInput, 0);
    EXPECT_EQ(car(1).brakeInput, 1);
    // car0 has no view configuration, so the camera follows the car object itself.
    EXPECT_EQ(part<CameraController>("cam").target, &byId("car0"));
}

TEST_F(Selection, InInputModeTheKitsStandardInputDrivesAndTheTouchAdapterIsOff) {
    load(R"(, "playmode": "input")");
    frames(1);
    EXPECT_FALSE(touchInput().enabled());
    // The standard input is held in a field of its own, m_commonInputkey, while the touch adapter
    // is held in m_commonInput.
    EXPECT_EQ(manager().m_commonInputkey, &part<StandardInput>("vm"));
    EXPECT_TRUE(part<StandardInput>("vm").enabled());
    EXPECT_EQ(part<StandardInput>("vm").target, &car(0));
}

TEST_F(Selection, ANewSelectedPlayerHandsControlToThatCarOnTheNextFrame) {
    load();
    frames(1);
    // Frozen beforehand, so that finding it free again below proves the hand-over released it.
    body(0).setKinematic(true);
    Settings::setInt("SelectedPlayer", 1);
    // Start-up may log the same kinds of message, so the log is emptied to leave only those of the
    // hand-over.
    LogSink::get().forget();
    frames(1);
    auto r = LogSink::get().recent();
    auto first = std::find_if(r.begin(), r.end(), [](auto& l) { return l.find("defaultitempnum1") != std::string::npos; });
    auto second = std::find_if(r.begin(), r.end(), [](auto& l) { return l.find("defaulti1") != std::string::npos; });
    // Both searches must have found something before their positions are compared: end() would
    // sort after a real match and could make the order look right.
    ASSERT_NE(first, r.end());
    ASSERT_NE(second, r.end());
    EXPECT_LT(first, second);
    EXPECT_TRUE(logged("defaultitempnum1"));
    EXPECT_TRUE(logged("defaulti1"));
    // The two keys agree again once the hand-over is done, and the further frames at the end of
    // the test bring no second one.
    EXPECT_EQ(Settings::getInt("PreviousPlayer", -1), 1);
    EXPECT_EQ(manager().defaultVehicle, 1);
    EXPECT_EQ(manager().m_currentVehicleIdx, 1);
    EXPECT_TRUE(byId("car1").activeSelf());
    // Unlike start-up, a hand-over hides nothing: the car left behind stays visible.
    EXPECT_TRUE(byId("car0").activeSelf());
    EXPECT_EQ(touchInput().target, &car(1));
    // Car 0 stays under physics but takes no input.
    EXPECT_FALSE(body(0).kinematic());
    EXPECT_EQ(car(0).throttleInput, 0);
    EXPECT_EQ(car(0).brakeInput, 1);
    // The camera takes car 1's view configuration.
    auto& cam = part<CameraController>("cam");
    EXPECT_EQ(cam.target, &byId("look1"));
    EXPECT_EQ(cam.fixedPositionTarget, &byId("driver1"));
    // One configured distance feeds two camera modes: viewDistance 12 sets both followDistance and
    // orbitDistance. Likewise viewMinHeight 1 ends up in orbitMinVerticalAngle.
    EXPECT_EQ(cam.followDistance, 12);
    EXPECT_EQ(cam.followHeight, 4);
    EXPECT_EQ(cam.followRotationDamping, 2);
    EXPECT_EQ(cam.orbitDistance, 12);
    EXPECT_EQ(cam.orbitMinDistance, 5);
    EXPECT_EQ(cam.orbitMinVerticalAngle, 1);
    EXPECT_TRUE(part<VehicleDamage>("car1").enableRepairKey);
    frames(5);
    // The text matches both "defaultitempnum1" and "defaulti1", so one hand-over counts as two
    // lines; a repeat in any of the five extra frames would raise the number.
    EXPECT_EQ(lines("defaulti"), 2);  // once, not every frame
}

TEST_F(Selection, ASelectedPlayerAboveTwoIsIgnored) {
    load();
    frames(1);
    Settings::setInt("SelectedPlayer", 3);
    LogSink::get().forget();
    frames(3);
    // PreviousPlayer is left at 0, so the keys go on differing. The value is passed over in each
    // frame, not accepted once and forgotten.
    EXPECT_EQ(Settings::getInt("PreviousPlayer", -1), 0);
    EXPECT_EQ(lines("defaulti"), 0);
    EXPECT_EQ(touchInput().target, &car(0));
    EXPECT_FALSE(byId("car1").activeSelf());
}

TEST_F(Selection, ASelectedPlayerWithoutACarKeepsTheCurrentCarAndSaysSoOnce) {
    load();
    frames(1);
    // 2 passes the upper limit on the key, but the list holds only indices 0 and 1. The manager
    // has to catch this separately and, over three frames, report it a single time.
    Settings::setInt("SelectedPlayer", 2);
    LogSink::get().forget();
    frames(3);
    EXPECT_EQ(lines("SelectedPlayer 2 names no car"), 1);
    EXPECT_EQ(touchInput().target, &car(0));
    EXPECT_EQ(manager().m_currentVehicleIdx, 0);
}

TEST_F(Selection, PauseAndResumeLeaveTheCarMovingTimeUpLeavesItFrozen) {
    struct Case {
        const char* what;
        std::vector<void (VehicleManager::*)()> calls;
        bool kinematic;
    };
    const Case cases[] = {
        {"pause, resume", {&VehicleManager::selectoffvehicle, &VehicleManager::selectonvehicle}, false},
        {"time-up", {&VehicleManager::selectoffvehicle}, true},
        {"mission start", {&VehicleManager::selectonvehicle}, false},
    };
    load();
    frames(1);
    for (const Case& c : cases) {
        // Each case starts from the opposite of its expected result, so it passes only if the
        // calls really change the body. For "time-up" the body starts free and has to end
        // kinematic.
        body(0).setKinematic(!c.kinematic);
        for (auto call : c.calls) (manager().*call)();
        EXPECT_EQ(body(0).kinematic(), c.kinematic) << c.what;
    }
    // The last case left the body free, so a free body after this call shows that the index
    // outside the list was ignored without touching car 0.
    manager().defaultVehicle = 7;  // outside the list: nothing to freeze
    manager().selectoffvehicle();
    EXPECT_FALSE(body(0).kinematic());
}

TEST_F(Selection, NextAndPreviousWrapAndTheKeysUseThem) {
    load();
    frames(1);
    struct Step {
        const char* what;
        Key key;
        int expect;
    };
    // The steps build on one another. With two cars the index runs 0, 1, 0, 1, 0, 1, so both
    // directions wrap once.
    const Step steps[] = {{"next", Key::PageDown, 1}, {"next wraps", Key::PageDown, 0}, {"alternate next", Key::Tab, 1},
                          {"previous", Key::PageUp, 0}, {"previous wraps", Key::PageUp, 1}};
    for (const Step& s : steps) {
        rt_.input().keyEvent(s.key, true);
        // The key is held for one frame and released for another, so that the next step, which may
        // use the same key, counts as a new press.
        frames(1);
        rt_.input().keyEvent(s.key, false);
        frames(1);
        EXPECT_EQ(manager().m_currentVehicleIdx, s.expect) << s.what;
        EXPECT_EQ(touchInput().target, &car(s.expect)) << s.what;
    }
    manager().getnextvechicle();
    EXPECT_EQ(manager().m_currentVehicleIdx, 0);
    manager().getprevechicle();
    EXPECT_EQ(manager().m_currentVehicleIdx, 1);
}

TEST_F(Selection, SwitchKeysSetToNoneDoNothingUntilTheDebugKeysAreOn) {
    load();
    frames(1);
    // With all three fields at None the usual keys have no effect. Tab works again below although
    // its field is still None, because the debug keys do not depend on these fields.
    manager().previousVehicleKey = manager().nextVehicleKey = manager().alternateNextVehicleKey = Key::None;
    for (Key k : {Key::PageDown, Key::Tab, Key::PageUp}) {
        rt_.input().keyEvent(k, true);
        frames(1);
        rt_.input().keyEvent(k, false);
        frames(1);
        EXPECT_EQ(manager().m_currentVehicleIdx, 0) << Input::keyName(k);
    }
    rt_.setDebugKeys(true);
    rt_.input().keyEvent(Key::Tab, true);
    frames(1);
    EXPECT_EQ(manager().m_currentVehicleIdx, 1);
}

TEST_F(Selection, SelectingPastTheListDoesNothingAndMinusOneSelectsNone) {
    load();
    frames(1);
    // 2 is the first index past the list. It is neither clamped nor wrapped: the current car
    // simply stays selected.
    manager().SelectVehicle(2);
    EXPECT_EQ(manager().m_currentVehicleIdx, 0);
    EXPECT_EQ(touchInput().target, &car(0));
    manager().SelectVehicle(-1);
    EXPECT_EQ(manager().m_currentVehicleIdx, -1);
    EXPECT_EQ(manager().m_currentVehicle, nullptr);
    EXPECT_EQ(touchInput().target, nullptr);
    // Deselecting brakes the car that was being driven, so it does not roll on with its last
    // inputs.
    EXPECT_EQ(car(0).brakeInput, 1);
    // From -1 the next index is 0, so stepping forward recovers from having no selection.
    manager().SelectNextVehicle();
    EXPECT_EQ(manager().m_currentVehicleIdx, 0);
}

TEST_F(Selection, WithNoVehiclesNextSelectsNoneAndPreviousDoesNothing) {
    loadObjects(R"([{"id": "vm", "name": "VManager", "components": [{"type": "VehicleManager"},
                    {"type": "Vechiclemmobileinputs"}]}])");
    frames(1);
    EXPECT_EQ(manager().m_currentVehicleIdx, -1);
    // 3 is set by hand as a marker: it survives the previous call, which returns without touching
    // the index, and is replaced by -1 in the next call.
    manager().m_currentVehicleIdx = 3;
    manager().SelectPreviousVehicle();
    EXPECT_EQ(manager().m_currentVehicleIdx, 3);
    manager().SelectNextVehicle();
    EXPECT_EQ(manager().m_currentVehicleIdx, -1);
}

TEST_F(Selection, WithoutOverrideEachCarUsesItsOwnAdapterAndTheCommonOneIsOff) {
    load(R"(, "overrideVehicleComponents": false)",
         carJson("car0", 0, R"(, {"type": "Vechiclemmobileinputs"})") + "," +
             carJson("car1", 10, R"(, {"type": "Vechiclemmobileinputs"})"));
    frames(1);
    // The manager's own object still carries a touch adapter, so this shows it is switched off and
    // not merely absent.
    EXPECT_FALSE(touchInput().enabled());
    EXPECT_TRUE(part<Vechiclemmobileinputs>("car0").enabled());
    EXPECT_EQ(part<Vechiclemmobileinputs>("car0").target, &car(0));
    EXPECT_FALSE(part<Vechiclemmobileinputs>("car1").enabled());
    manager().SelectNextVehicle();
    // The old car's adapter has to go off as the new one comes on, or both cars would take the
    // same input.
    EXPECT_FALSE(part<Vechiclemmobileinputs>("car0").enabled());
    EXPECT_TRUE(part<Vechiclemmobileinputs>("car1").enabled());
}

TEST_F(Selection, AfterAHandOverTheViewStandsBehindTheNewCarOnceItsGlideEnds) {
    load();
    frames(1);
    auto& cam = part<CameraController>("cam");
    // Turning car 0 makes a wrong heading visible. If the view kept facing +x it would settle near
    // (-2, 5, 0) instead of behind car 1, whose look-at point at height 1 plus 4 m gives the
    // expected y of 5.
    byId("car0").transform().setEulerAngles({0, 90, 0});  // the first car ends facing +x
    cam.resetSmoothFollow();
    frames(1);
    Settings::setInt("SelectedPlayer", 1);
    frames(1);
    // The wait follows the camera's own blend time, so the test holds if that is changed; the 0.1
    // s lets the glide finish.
    seconds(cam.blendSeconds + 0.1);
    // Car 1's view: 12 m behind its look-at point (facing +z), 4 m above it.
    EXPECT_LT(distance(byId("cam").transform().position(), Vec3{10, 5, -12}), 0.05f);
}

}  // namespace
}  // namespace straddle
