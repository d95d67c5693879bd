/*
 * Turns a collision with a parking bay into either a stage change or the end of the mission. The
 * handler picks the path by whether a next bay is set, then calls the checkpoint controller. The
 * final path can move the camera, then disables the bay's colliders and starts a timed sequence
 * that opens the success dialog. Required references go through need(), so a missing one throws
 * and abandons the remaining steps.
 */
#include "objectives/Parkingtwoo_A22.h"

#include "car/Controlsvertical.h"
#include "gameplay/Objconttt_A22.h"
#include "gameplay/PanelsHandler_A22.h"
#include "gameplay/TimeManager_A22.h"
#include "gameplay/missionstart_A22.h"
#include "objectives/CheckpointController_MG22.h"
#include "objectives/ObjectiveSteps.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace straddle {

namespace {
constexpr double kSuccessDelay = 2.5;  // s from the final arrival to the success dialog
}

STRADDLE_REGISTER(Parkingtwoo_A22) {
    using P = Parkingtwoo_A22;
    type.field("nextprk", &P::nextprk);
    type.field("objcont", &P::objcont);
    type.field("FinishCam", &P::FinishCam);
    type.field("FinishCamOuter", &P::FinishCamOuter);
    type.field("counterBack", &P::counterBack);
}

// The route call at the end runs for other colliding objects as well as player cars, but a
// SceneError from the parking steps skips it.
void Parkingtwoo_A22::onCollisionEnter(const Collision& collision) {
    objectives::logLoadedLevel();
    GameObject& other = need(collision.other, "colliding object");
    if (objectives::isPlayerCar(other)) {
        if (nextprk) stageParked(other);
        else finalParked(other);
    }
    Log::info("STart2 Cal");
    auto& route = need(objectives::tagged("checkpoint_Cont").getComponent<CheckpointController_MG22>(),
                       "CheckpointController_MG22");
    route.start3();
}

void Parkingtwoo_A22::stageParked(GameObject& car) {
    objectives::hideTagged("arrow");
    objectives::hideTagged("parkpointt");
    objectives::forgetHits(counterBack);
    objectives::freeze(car);
    gameObject().hide();
    objectives::guarded([&] {
        gameObject().hide();
        nextprk->show();
    });
    objectives::handOverToNextCar();
    gameObject().hide();
    // A missing objcont throws only here, after the handover, so the stage has changed by then but
    // the buttons have not.
    auto& holder = need(need(objcont, "objcont").getComponent<Objconttt_A22>(), "Objconttt_A22");
    need(holder.elvatebtn3, "elvatebtn3").hide();
    need(holder.elvatebtn2, "elvatebtn2").show();
}

void Parkingtwoo_A22::finalParked(GameObject& car) {
    GameObject& mainCamera = objectives::tagged("MainCamera");
    auto& mission = need(mainCamera.getComponent<missionstart_A22>(), "missionstart_A22");
    need(mission.gamecontrols, "gamecontrols").hide();
    need(mission.parkingbar, "parkingbar").show();
    // The pedal lets go, so the parked car gets no more throttle.
    need(objectives::tagged("VManager").getComponent<Controlsvertical>(), "Controlsvertical").OnBtnRightRelease();
    // The rig is optional, but once it is set FinishCam must be too, or bringFinishCamera throws
    // before the success sequence starts.
    if (FinishCamOuter) bringFinishCamera();
    stopReacting();
    // A car without Objconttt_A22 is skipped; one that has it also needs an Elevator with an
    // Animator.
    if (auto* holder = car.getComponent<Objconttt_A22>())
        need(need(holder->Elevator, "Elevator").getComponent<Animator>(), "Animator on Elevator").disable();
    objectives::forgetHits(counterBack);
    objectives::freeze(car);
    objectives::resetPlayers();
    startSequence("success2", success2());
    // Time can no longer run out once the last car is parked.
    need(need(Find::byName("Main Camera"), "object named \"Main Camera\"").getComponent<TimeManager_A22>(),
         "TimeManager_A22").disable();
}

void Parkingtwoo_A22::bringFinishCamera() {
    FinishCamOuter->transform().setPosition(transform().position());
    FinishCamOuter->show();
    auto& camera = need(objectives::tagged("MainCamera").getComponent<CameraController>(),
                        "CameraController on the main camera");
    // The target is set before the mode, so a missing FinishCam throws while the camera still has
    // its old mode.
    camera.fixedPositionTarget = &need(FinishCam, "FinishCam");
    camera.mode = CameraController::Mode::FixedPosition;
}

// Either collider may be absent. Disabling them keeps a second contact from repeating the final
// steps.
void Parkingtwoo_A22::stopReacting() {
    if (auto* box = gameObject().getComponent<BoxCollider>()) box->disable();
    if (auto* mesh = gameObject().getComponent<MeshCollider>()) mesh->disable();
}

Sequence Parkingtwoo_A22::success2() {
    co_await wait(kSuccessDelay);
    need(objectives::tagged("MainCamera").getComponent<PanelsHandler_A22>(), "PanelsHandler_A22").Dia_Success();
}

}  // namespace straddle
