/*
 * Runs the handover from driving to the loading scene when the car meets a "ParkAnim" trigger. It
 * takes the controls away, moves the car to the trigger's pose, links it to the carrier, and
 * starts the scene whose pieces the trigger's ParkAnimScript_MG22 holds. A sequence started along
 * the way presses the pedal 3.5 s later, which is the counterpart of the release made on entry.
 */
#include "objectives/ParkAnimContt_MG22.h"

#include "car/Controlsvertical.h"
#include "gameplay/TimeManager_A22.h"
#include "gameplay/missionstart_A22.h"
#include "objectives/Carposeeee_MG22.h"
#include "objectives/ObjectiveSteps.h"
#include "objectives/ParkAnimScript_MG22.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace straddle {

namespace {
constexpr double kPedalDelay = 3.5;  // s of game time before the car drives off by itself
}

STRADDLE_REGISTER(ParkAnimContt_MG22) {
    type.field("car", &ParkAnimContt_MG22::car);
    type.field("racebtn", &ParkAnimContt_MG22::racebtn);
    type.field("carpos", &ParkAnimContt_MG22::carpos);
}

void ParkAnimContt_MG22::onTriggerEnter(Collider& other) {
    GameObject& trigger = other.gameObject();
    if (trigger.tag() != "ParkAnim") return;
    Log::info("park Anim Start");
    GameObject& mainCamera = objectives::tagged("MainCamera");
    auto& mission = need(mainCamera.getComponent<missionstart_A22>(), "missionstart_A22");
    need(mission.gamecontrols, "gamecontrols").hide();
    // The controls are hidden by now, so the player can't be relied on to let go of a held pedal.
    pedal().OnBtnRightRelease();
    placeOnCarrier(trigger);
    // Started before the scene is played, so a missing scene piece that throws below does not keep
    // the car from driving off.
    startSequence("Animparkdelay", Animparkdelay());
    playLoadingScene(trigger);
    need(mainCamera.getComponent<TimeManager_A22>(), "TimeManager_A22").disable();
    // Once is enough: the trigger reacts no more.
    need(trigger.getComponent<BoxCollider>(), "BoxCollider on the ParkAnim trigger").disable();
}

Controlsvertical& ParkAnimContt_MG22::pedal() const {
    return need(need(racebtn, "racebtn").getComponent<Controlsvertical>(), "Controlsvertical on racebtn");
}

void ParkAnimContt_MG22::placeOnCarrier(GameObject& trigger) {
    GameObject& carried = need(car, "car");
    // Throws when neither the car nor an object above it has a body, so from here on bodyOf finds
    // one.
    objectives::freeze(carried);
    auto& carrier = need(need(carpos, "carpos").getComponent<Carposeeee_MG22>(), "Carposeeee_MG22");
    // The carrier gets its car before it is enabled, so it does not begin running without one.
    carrier.carrr = &carried;
    carrier.enable();
    Vec3 at = trigger.transform().position();
    Quat facing = trigger.transform().rotation();
    // Teleport is used only when the body sits on the car itself. A body on a parent would move
    // the parent to the trigger's pose, so then just the car's transform is set.
    if (RigidBody* body = objectives::bodyOf(carried); body && &body->gameObject() == &carried)
        body->teleport(at, facing);  // placed at rest, not flung on by its old speed
    else {
        carried.transform().setPosition(at);
        carried.transform().setRotation(facing);
    }
    objectives::release(carried);
}

void ParkAnimContt_MG22::playLoadingScene(GameObject& trigger) {
    auto& scene = need(trigger.getComponent<ParkAnimScript_MG22>(), "ParkAnimScript_MG22");
    need(scene.parkanimcam, "parkanimcam").show();
    need(scene.animcontent1, "animcontent1").hide();
    GameObject& ramp = need(scene.truckramp, "truckramp");
    need(ramp.getComponent<Animator>(), "Animator on truckramp").enable();
    need(ramp.getComponent<AudioSource>(), "AudioSource on truckramp").enable();
}

Sequence ParkAnimContt_MG22::Animparkdelay() {
    co_await wait(kPedalDelay);
    // Constraints are cleared again in case any were set during the wait; a frozen car would not
    // answer the pedal.
    objectives::release(need(car, "car"));
    pedal().OnBtnRightPress();
}

}  // namespace straddle
