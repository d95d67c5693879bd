/*
 * Handles cars arriving at a bay, branching on the car's name. The first car is frozen, the bay is
 * hidden, the next stage is shown and the player settings move on to the next car. The second car
 * ends the mission: the camera changes to SmoothFollow, the settings go back to 0, and two
 * sequences run side by side, one for the camera shots and one for the success dialog.
 */
#include "objectives/Parking_A22.h"

#include "car/VehicleManager.h"
#include "gameplay/PanelsHandler_A22.h"
#include "gameplay/SmoothFollow.h"
#include "objectives/ObjectiveSteps.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace straddle {

using objectives::guarded;

namespace {
constexpr float kShowDistance = 10;       // m behind the camera point
constexpr float kShowHeight = 5;          // m above it
constexpr double kFirstShotSeconds = 5;   // on cam11 before turning to cam22
constexpr double kSecondShotSeconds = 1;
constexpr double kSuccessDelay = 10;      // s from the arrival to the success dialog
constexpr int kFirstLevelScene = 4;       // build index of the scene whose group is P2_L1
}  // namespace

STRADDLE_REGISTER(Parking_A22) {
    using P = Parking_A22;
    type.field("P2_L1", &P::P2_L1);
    type.field("P2_L2", &P::P2_L2);
    type.field("P2_L3", &P::P2_L3);
    type.field("P2_L4", &P::P2_L4);
    type.field("P3_L1", &P::P3_L1);
    type.field("P3_L2", &P::P3_L2);
    type.field("P3_L3", &P::P3_L3);
    type.field("P3_L4", &P::P3_L4);
    type.field("One", &P::One);
    type.field("Two", &P::Two);
    type.field("cam11", &P::cam11);
    type.field("cam22", &P::cam22);
    type.field("counterBack", &P::counterBack);
}

void Parking_A22::onStart() {
    for (GameObject* stage : {P2_L1, P3_L1, P2_L2, P3_L2, P2_L3, P3_L3, P2_L4, P3_L4})
        guarded([&] { need(stage, "stage object").hide(); });
}

void Parking_A22::onCollisionEnter(const Collision& collision) {
    objectives::logLoadedLevel();
    GameObject& car = need(collision.other, "colliding object");
    if (car.name() == objectives::kCar1) firstCarParked(car);
    else if (car.name() == objectives::kCar2) secondCarParked(car);
    // "Car blue_3" and everything else leave this bay alone.
}

void Parking_A22::firstCarParked(GameObject& car) {
    objectives::forgetHits(counterBack);
    objectives::freeze(car);
    gameObject().hide();
    // One guard covers both steps: if One is missing, Two is not shown either, but the handover
    // still happens.
    guarded([&] {
        need(One, "One").hide();
        need(Two, "Two").show();
    });
    showStageTwoOfThisLevel();
    // With 0 selected, this stores 0 as the previous player and 1 as the selected one.
    objectives::handOverToNextCar();
    gameObject().hide();
}

void Parking_A22::showStageTwoOfThisLevel() {
    GameObject* const stages[] = {P2_L1, P2_L2, P2_L3, P2_L4};
    // Scene index 4 gives slot 0 and P2_L1, index 7 gives slot 3 and P2_L4. Outside 4 to 7 no k
    // matches, so nothing is shown and the array is not overrun.
    int slot = Scenes::currentIndex() - kFirstLevelScene;
    for (int k = 0; k < 4; ++k)
        if (k == slot) guarded([&] { need(stages[k], "second-stage object").show(); });
}

void Parking_A22::secondCarParked(GameObject& car) {
    objectives::forgetHits(counterBack);
    objectives::freeze(car);
    GameObject& mainCamera = objectives::tagged("MainCamera");
    // The old controller is switched off before SmoothFollow goes on, so the two do not both steer
    // the camera.
    need(mainCamera.getComponent<CameraController>(), "CameraController on the main camera").disable();
    need(mainCamera.getComponent<SmoothFollow>(), "SmoothFollow on the main camera").enable();
    need(objectives::tagged("VManager").getComponent<VehicleManager>(), "VehicleManager").selectoffvehicle();
    objectives::resetPlayers();
    startSequence("displayfirstcam", displayfirstcam());
    // Both timers begin at the arrival: cam11 is shown from 0 s, cam22 from 5 s, and the dialog
    // comes at 10 s. Changing the shot lengths does not shift the dialog.
    startSequence("success", success());
}

// Only retargets SmoothFollow; secondCarParked must have enabled it first. The name in what
// identifies the unassigned point in the error.
void Parking_A22::lookAt(GameObject* point, const char* what) {
    auto& follow = need(objectives::tagged("MainCamera").getComponent<SmoothFollow>(),
                        "SmoothFollow on the main camera");
    follow.target = &need(point, what);
    follow.distance = kShowDistance;
    follow.height = kShowHeight;
}

Sequence Parking_A22::displayfirstcam() {
    Log::info("displayfirstcam");
    for (const char* tag : {"truckCam1", "truckCam2"})
        need(objectives::tagged(tag).getComponent<PositionTween>(), "PositionTween on a truck camera").enable();
    lookAt(cam11, "cam11");
    co_await wait(kFirstShotSeconds);
    startSequence("displaysecondcam", displaysecondcam());
}

Sequence Parking_A22::displaysecondcam() {
    lookAt(cam22, "cam22");
    // Nothing follows this wait, so the view stays on cam22 when it ends.
    co_await wait(kSecondShotSeconds);
}

Sequence Parking_A22::success() {
    co_await wait(kSuccessDelay);
    need(objectives::tagged("MainCamera").getComponent<PanelsHandler_A22>(), "PanelsHandler_A22").Dia_Success();
}

}  // namespace straddle
