/*
 * Lets trigger zones raise and lower an opponent car through a chain of timed sequences. onStart
 * sets off three independent timers, while onTriggerEnter checks a zone's tag against the two
 * flags and hands over to beginRise or beginLowering, which switch on a body mover. The sequence
 * that ends the body phase stops that mover, starts the running gear and launches the sequence
 * that will stop it, so the waits in a chain add up.
 */
#include "car/EnableEnemyElevator_A22.h"

#include <array>
#include <exception>
#include <string>

#include "car/DeElevateEnemyTyre_A22.h"
#include "car/ElevateEnemyLeftTyre_A22.h"
#include "car/EnemyElevatedCar_A22.h"
#include "car/MoveTires_A22.h"
#include "car/SitDownEnemyCar_A22.h"
#include "car/CharterScript_A22.h"
#include "platform/physics.h"

namespace straddle {

STRADDLE_REGISTER(EnableEnemyElevator_A22) {
    type.field("car", &EnableEnemyElevator_A22::car);
    type.field("Body", &EnableEnemyElevator_A22::Body);
    type.field("EnemyLeftTyre", &EnableEnemyElevator_A22::EnemyLeftTyre);
    type.field("EnemyRightTyre", &EnableEnemyElevator_A22::EnemyRightTyre);
    type.field("CylinderLeftRear", &EnableEnemyElevator_A22::CylinderLeftRear);
    type.field("CylinderLeftFront", &EnableEnemyElevator_A22::CylinderLeftFront);
    type.field("CylinderRightFront", &EnableEnemyElevator_A22::CylinderRightFront);
    type.field("CylinderRightRear", &EnableEnemyElevator_A22::CylinderRightRear);
    type.field("deLeftTyre", &EnableEnemyElevator_A22::deLeftTyre);
    type.field("deRightTyre", &EnableEnemyElevator_A22::deRightTyre);
    type.field("eneableEnemyElevator", &EnableEnemyElevator_A22::eneableEnemyElevator);
    type.field("tyres", &EnableEnemyElevator_A22::tyres);
    type.field("isElevated", &EnableEnemyElevator_A22::isElevated);
    type.field("isDisableElevated", &EnableEnemyElevator_A22::isDisableElevated);
}

// ---- start-up and zones ----

void EnableEnemyElevator_A22::onStart() {
    startSequence("hideEnemyCar", hideEnemyCar());
    startSequence("enableEnemyCharter", enableEnemyCharter());
    startSequence("enableEnemytyre", enableEnemytyre());
}

// With both flags at their default of false, the first zone of either kind is accepted. After that
// the flags are opposites, so the kinds alternate: after a rise zone a second rise zone is
// ignored, and a lowering zone is accepted.
void EnableEnemyElevator_A22::onTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag();
    if (tag == "EnableEnemyElevator" && !isElevated) beginRise();
    if (tag == "DisableEnemyElevator" && !isDisableElevated) beginLowering();
}

// The flags change when the phase begins, not when it ends, so a further rise zone met during the
// 1.5 s is already ignored. Clearing isDisableElevated makes the car respond to lowering zones
// again.
void EnableEnemyElevator_A22::beginRise() {
    isElevated = true;
    isDisableElevated = false;
    // Stays off until disableEnemyElevator switches it back on; without that sequence the car
    // would remain where it stopped.
    setPathFollowing(false);
    needComponent<EnemyElevatedCar_A22>(Body, "Body").enable();
    startSequence("hideEnemyEnavleEevaor", hideEnemyEnavleEevaor());
    startSequence("disableEnemyElevator", disableEnemyElevator());
}

void EnableEnemyElevator_A22::beginLowering() {
    // The car keeps driving while it comes down.
    isElevated = false;
    isDisableElevated = true;
    needComponent<SitDownEnemyCar_A22>(Body, "Body").enable();
    startSequence("sitDownEnemyCar", sitDownEnemyCar());
}

// ---- the switches ----

void EnableEnemyElevator_A22::setPathFollowing(bool on) {
    needComponent<CharterScript_A22>(car, "car").setEnabled(on);
}

void EnableEnemyElevator_A22::setSpreading(bool on) {
    std::array<Part, 6> group{{{"EnemyLeftTyre", EnemyLeftTyre}, {"EnemyRightTyre", EnemyRightTyre},
                               {"CylinderLeftRear", CylinderLeftRear}, {"CylinderLeftFront", CylinderLeftFront},
                               {"CylinderRightFront", CylinderRightFront}, {"CylinderRightRear", CylinderRightRear}}};
    for (auto& p : group) needComponent<ElevateEnemyLeftTyre_A22>(p.object, p.field).setEnabled(on);
}

// The cylinders are in both groups, so each needs both mover types, while the tyres come in
// through deLeftTyre and deRightTyre instead of the fields used for spreading. Retracting lasts
// 0.14 s against 0.25 s of spreading, so a cylinder returns to its place only if its retracting
// speed is about 0.25 / 0.14 = 1.8 times its spreading speed.
void EnableEnemyElevator_A22::setRetracting(bool on) {
    std::array<Part, 6> group{{{"CylinderLeftRear", CylinderLeftRear}, {"CylinderLeftFront", CylinderLeftFront},
                               {"CylinderRightFront", CylinderRightFront}, {"CylinderRightRear", CylinderRightRear},
                               {"deLeftTyre", deLeftTyre}, {"deRightTyre", deRightTyre}}};
    for (auto& p : group) needComponent<DeElevateEnemyTyre_A22>(p.object, p.field).setEnabled(on);
}

// ---- start-up sequences ----

Sequence EnableEnemyElevator_A22::hideEnemyCar() {
    // Counts from onStart whatever the car is doing; a rise or lowering under way does not
    // postpone it.
    co_await wait(kLifetime);
    gameObject().hide();
}

Sequence EnableEnemyElevator_A22::enableEnemyCharter() {
    co_await wait(kStartDelay);
    // Looks on this object itself, whereas setPathFollowing goes through `car`. For both to switch
    // the same follower, `car` must be this object.
    need(gameObject().getComponent<CharterScript_A22>(), "CharterScript_A22 on the opponent car").enable();
}

Sequence EnableEnemyElevator_A22::enableEnemytyre() {
    co_await wait(kStartDelay);
    // An empty list starts nothing, but each entry that is present must carry the spinner.
    for (GameObject* tyre : tyres) needComponent<MoveTires_A22>(tyre, "tyres").enable();
}

// ---- rise ----

Sequence EnableEnemyElevator_A22::hideEnemyEnavleEevaor() {
    // Counts from the start of the rise, so the mark goes 0.25 s after the spreading has ended at
    // 1.75 s.
    co_await wait(kHideZoneMarkAfter);
    // Nothing set here, or any failure of this step, is of no consequence to the rise.
    try {
        if (eneableEnemyElevator) eneableEnemyElevator->hide();
    } catch (const std::exception&) {
    }
}

// Ends the body phase at 1.5 s and lets the car drive on at once, while the running gear still
// spreads until 1.5 + 0.25 = 1.75 s.
Sequence EnableEnemyElevator_A22::disableEnemyElevator() {
    co_await wait(kBodyPhase);
    needComponent<EnemyElevatedCar_A22>(Body, "Body").disable();
    setSpreading(true);
    startSequence("disableEnemyLeftElevator", disableEnemyLeftElevator());
    setPathFollowing(true);
}

Sequence EnableEnemyElevator_A22::disableEnemyLeftElevator() {
    co_await wait(kSpreadPhase);
    setSpreading(false);
}

// ---- lowering ----

Sequence EnableEnemyElevator_A22::sitDownEnemyCar() {
    co_await wait(kBodyPhase);
    needComponent<SitDownEnemyCar_A22>(Body, "Body").disable();
    // Retracting begins only once the body mover is off, and deElevateEnemyLeftTyres ends it at
    // 1.5 + 0.14 = 1.64 s after the zone was entered. The path follower is not touched anywhere in
    // this chain.
    setRetracting(true);
    startSequence("deElevateEnemyLeftTyres", deElevateEnemyLeftTyres());
}

Sequence EnableEnemyElevator_A22::deElevateEnemyLeftTyres() {
    co_await wait(kRetractPhase);
    setRetracting(false);
}

}  // namespace straddle
