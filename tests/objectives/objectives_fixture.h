#pragma once
// Small scenes for the objective behaviours: a main camera with the panels, the countdown, the
// mission controller and the camera components; a vehicle-manager object with the pedal; and
// whatever a test adds. Bodies float (no gravity) so that a teleport puts a car exactly where a
// test wants it, and the physics world reports the contact on the next step.

#include <string>
#include <vector>

#include "car/Controlsvertical.h"
#include "engine/log.h"
#include "gameplay/PanelsHandler_A22.h"
#include "gameplay/SmoothFollow.h"
#include "gameplay/TimeManager_A22.h"
#include "gameplay/missionstart_A22.h"
#include "objectives/CheckpointController_MG22.h"
#include "objectives/HitParkingCar_A22.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "platform/vehicle.h"
#include "state/keys.h"
#include "support/runtime_fixture.h"

namespace straddle::testing {

inline std::string objectivesAssets() {
    return std::string(STRADDLE_SOURCE_ASSETS) + "/../tests/objectives/assets";
}

/// The main camera, the vehicle-manager object and the screen objects the panels use. The
/// vehicle manager is disabled so that the saved player keys stay as a bay leaves them (in play
/// it switches cars on them the same frame).
inline const char* kMainCameraObjects = R"(
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "components": [
     {"type": "AudioSource"},
     {"type": "CameraController"},
     {"type": "SmoothFollow", "enabled": false},
     {"type": "PanelsHandler_A22", "success": "#success", "failed": "#failed", "GameControls": "#controls",
      "timebg": "#timebg", "btn_Paused": "#pauseBtn", "Loadingpanelll": "#loading", "finalTime": "#finalTime"},
     {"type": "TimeManager_A22", "timeTM": "#timeText"},
     {"type": "missionstart_A22", "enabled": false, "gamecontrols": "#controls", "parkingbar": "#parkingbar"}]},
  {"id": "vm", "name": "VehicleManagerHolder", "tag": "VManager", "components": [
     {"type": "VehicleManager", "enabled": false}, {"type": "Controlsvertical"}]},
  {"id": "success", "name": "SuccessPanel", "active": false},
  {"id": "failed", "name": "FailedPanel", "active": false},
  {"id": "controls", "name": "GameControls"},
  {"id": "parkingbar", "name": "ParkingBar", "active": false},
  {"id": "timebg", "name": "TimeBg"},
  {"id": "pauseBtn", "name": "PauseButton"},
  {"id": "loading", "name": "LoadingPanel", "active": false},
  {"id": "finalTime", "name": "FinalTime", "components": [{"type": "UIText"}]},
  {"id": "timeText", "name": "TimeText", "components": [{"type": "UIText"}]},
  {"id": "counterText", "name": "CounterText", "components": [{"type": "UIText", "text": "2"}]}
)";

/// A floating player car: a body with a solid box, named as the bays know it.
inline std::string carJson(const std::string& id, const std::string& name, const std::string& position,
                           const std::string& extraComponents = "", const std::string& children = "[]") {
    return R"({"id": ")" + id + R"(", "name": ")" + name + R"(", "position": )" + position +
           R"(, "components": [{"type": "RigidBody", "mass": 1000, "useGravity": false},
              {"type": "BoxCollider", "size": [2, 1, 4]})" + extraComponents + R"(], "children": )" + children + "}";
}

class ObjectivesTest : public RuntimeTest {
protected:
    ObjectivesTest() : RuntimeTest(objectivesAssets()) {
        HitParkingCar_A22::counter = 0;
        HitParkingCar_A22::lastHittedcar = "";
        CheckpointController_MG22::currentcheckpoint = 0;
        missionstart_A22::again = true;
        TimeManager_A22::isGamePaused = false;
        TimeManager_A22::isTimeOver = false;
        PanelsHandler_A22::show_even_ad = 1;
    }

    /// A scene of the main-camera objects plus `objects` (a comma-separated list of objects).
    void loadLevel(const std::string& objects, int buildIndex = 4) {
        loadScene(R"({"name": "Level", "buildIndex": )" + std::to_string(buildIndex) + R"(, "objects": [)" +
                  kMainCameraObjects + (objects.empty() ? "" : ",") + objects + "]}");
    }

    /// Places an object's body at a point, at rest, and lets physics see it.
    void teleport(const std::string& name, Vec3 at) {
        GameObject& o = object(name);
        if (auto* body = o.getComponent<RigidBody>()) body->teleport(at, o.transform().rotation());
        else o.transform().setPosition(at);
    }

    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
    int count(const std::string& message) const {
        int n = 0;
        for (auto& line : LogSink::get().recent())
            if (line.size() >= 2 && line.compare(2, std::string::npos, message) == 0) ++n;
        return n;
    }
    std::string text(const std::string& name) { return component<UIText>(name).text; }
    int constraints(const std::string& name) { return component<RigidBody>(name).constraints(); }
    PanelsHandler_A22& panels() { return component<PanelsHandler_A22>("Main Camera"); }
    SmoothFollow& follow() { return component<SmoothFollow>("Main Camera"); }
    CameraController& cameraController() { return component<CameraController>("Main Camera"); }
    TimeManager_A22& countdown() { return component<TimeManager_A22>("Main Camera"); }
    Controlsvertical& pedal() { return component<Controlsvertical>("VehicleManagerHolder"); }
    bool pedalPressed() { return pedal().left; }
};

}  // namespace straddle::testing
