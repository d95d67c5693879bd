/*
 * Turns trigger contacts with objects tagged "parkingCar" into strikes and ends the mission on the
 * fourth. onTriggerEnter filters and counts, strike updates the display and spawns the effect, and
 * lastStrike holds camera and car before a delayed sequence opens the dialog. The count and the
 * last struck name live in run state shared by all instances, so they outlast this component until
 * forgetHits is called.
 */
#include "objectives/HitParkingCar_A22.h"

#include "gameplay/PanelsHandler_A22.h"
#include "gameplay/StrikeFeedback.h"
#include "objectives/ObjectiveSteps.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace straddle {

namespace {
constexpr int kFailingStrike = 4;
constexpr double kFailureDelay = 3.5;  // s of game time between the last strike and the dialog
}  // namespace

STRADDLE_REGISTER(HitParkingCar_A22) {
    type.field("MainCamera", &HitParkingCar_A22::MainCamera);
    type.field("firstAndSecondExp", &HitParkingCar_A22::firstAndSecondExp);
    type.field("LastExp", &HitParkingCar_A22::LastExp);
    type.field("targetFixedPositionss", &HitParkingCar_A22::targetFixedPositionss);
    type.field("HitText", &HitParkingCar_A22::HitText);
    type.field("feedback", &HitParkingCar_A22::feedback);
}

void HitParkingCar_A22::forgetHits(UIText* display) {
    run::forgetStrikes();
    if (display) display->text = "0";
}

void HitParkingCar_A22::onTriggerEnter(Collider& other) {
    GameObject& struck = other.gameObject();
    if (struck.tag() != "parkingCar") return;
    // Only the latest name is remembered: striking A, A, B, A counts three.
    if (struck.name() == lastHittedcar) {  // the same car again, or still touching: not counted
        if (feedback && counter < kFailingStrike) feedback->sameCar();
        return;
    }
    ++counter;
    // The count keeps rising past 4, but a fifth strike changes no display and starts no second
    // failure sequence.
    if (counter <= kFailingStrike) strike(counter);
    lastHittedcar = struck.name();
}

void HitParkingCar_A22::strike(int count) {
    need(HitText, "HitText").text = std::to_string(count);
    if (feedback) feedback->struck();
    if (count < kFailingStrike) {
        spawnEffect(firstAndSecondExp);
        return;
    }
    spawnEffect(LastExp);
    lastStrike();
}

void HitParkingCar_A22::lastStrike() {
    auto& camera = need(objectives::tagged("MainCamera").getComponent<CameraController>(),
                        "CameraController on the main camera");
    camera.fixedPositionTarget = &need(targetFixedPositionss, "targetFixedPositionss");
    camera.mode = CameraController::Mode::FixedPosition;
    // Acts on the nearest rigid body at or above this object; having none throws, so the sequence
    // below would not start.
    objectives::freeze(gameObject());
    startSequence("showMissionFailed", showMissionFailed());
}

void HitParkingCar_A22::spawnEffect(const std::string& prefab) {
    // An effect is decoration: without one configured the strike still counts.
    if (prefab.empty()) return;
    GameObject* effect = Objects::instantiate(prefab);
    if (!effect) return;  // the engine has said why
    // The effect appears at this object's own pose, not the struck car's.
    effect->transform().setPosition(transform().position());
    effect->transform().setRotation(transform().rotation());
}

Sequence HitParkingCar_A22::showMissionFailed() {
    co_await wait(kFailureDelay);
    need(need(MainCamera, "MainCamera").getComponent<PanelsHandler_A22>(), "PanelsHandler_A22").Dia_Failed();
}

}  // namespace straddle
