/*
 * Runs the stand-up and sit-down choreography as timed coroutines that the two button operations
 * start. Each sequence waits, then flips movers, cylinders or buttons through the small switch
 * methods, which walk the part lists of leftSide, rightSide and cylinders. Sequences started by
 * the same click run side by side and share that click as their time zero. The next button appears
 * only after the last mover has stopped, which keeps one timeline from running into the other.
 */
#include "car/ElevatorScript_A22.h"

#include <string>

#include "car/LeftTyreScript_A22.h"
#include "car/LerpTwo_A22.h"
#include "car/RightTyreScript_A22.h"
#include "car/SitDownLerp_A22.h"
#include "car/SitDownRightTyres_A22.h"
#include "car/SitDownleftTyres_A22.h"
#include "platform/physics.h"

namespace straddle {

STRADDLE_REGISTER(ElevatorScript_A22) {
    type.field("LerpScript", &ElevatorScript_A22::LerpScript);
    type.field("RightTyres", &ElevatorScript_A22::RightTyres);
    type.field("LeftTyre", &ElevatorScript_A22::LeftTyre);
    type.field("Left_Front", &ElevatorScript_A22::Left_Front);
    type.field("Left_Rear", &ElevatorScript_A22::Left_Rear);
    type.field("WheelFL", &ElevatorScript_A22::WheelFL);
    type.field("WheelRL", &ElevatorScript_A22::WheelRL);
    type.field("Right_Front", &ElevatorScript_A22::Right_Front);
    type.field("Right_Rear", &ElevatorScript_A22::Right_Rear);
    type.field("WheelFR", &ElevatorScript_A22::WheelFR);
    type.field("WheelRR", &ElevatorScript_A22::WheelRR);
    type.field("CylinderLeftFront", &ElevatorScript_A22::CylinderLeftFront);
    type.field("CylinderLeftRear", &ElevatorScript_A22::CylinderLeftRear);
    type.field("CylinderRightFront", &ElevatorScript_A22::CylinderRightFront);
    type.field("CylinderRightRear", &ElevatorScript_A22::CylinderRightRear);
    type.field("StandUp", &ElevatorScript_A22::StandUp);
    type.field("SitDown", &ElevatorScript_A22::SitDown);
    type.operation("bodyUp", &ElevatorScript_A22::bodyUp);
    type.operation("sitDown", &ElevatorScript_A22::sitDown);
}

// Pairs each object with the name of its scene field, so a lookup that goes through the list can
// pass on which field it concerns. The array is built on each call and so follows the fields'
// current values.
std::array<ElevatorScript_A22::Part, 5> ElevatorScript_A22::leftSide() const {
    return {{{"LeftTyre", LeftTyre}, {"Left_Front", Left_Front}, {"Left_Rear", Left_Rear},
             {"WheelFL", WheelFL}, {"WheelRL", WheelRL}}};
}

std::array<ElevatorScript_A22::Part, 5> ElevatorScript_A22::rightSide() const {
    return {{{"RightTyres", RightTyres}, {"Right_Front", Right_Front}, {"Right_Rear", Right_Rear},
             {"WheelFR", WheelFR}, {"WheelRR", WheelRR}}};
}

std::array<ElevatorScript_A22::Part, 4> ElevatorScript_A22::cylinders() const {
    return {{{"CylinderLeftFront", CylinderLeftFront}, {"CylinderLeftRear", CylinderLeftRear},
             {"CylinderRightFront", CylinderRightFront}, {"CylinderRightRear", CylinderRightRear}}};
}

// ---- the switches ----

void ElevatorScript_A22::setBodyRaising(bool on) { needComponent<LerpTwo_A22>(LerpScript, "LerpScript").setEnabled(on); }

void ElevatorScript_A22::setBodyLowering(bool on) {
    needComponent<SitDownLerp_A22>(LerpScript, "LerpScript").setEnabled(on);
}

// The two sides carry different mover types, hence two loops: a part put in the wrong list would
// be asked for the other side's component.
void ElevatorScript_A22::setSpreading(bool on) {
    for (auto& p : leftSide()) needComponent<LeftTyreScript_A22>(p.object, p.field).setEnabled(on);
    for (auto& p : rightSide()) needComponent<RightTyreScript_A22>(p.object, p.field).setEnabled(on);
}

void ElevatorScript_A22::setRetracting(bool on) {
    for (auto& p : leftSide()) needComponent<SitDownleftTyres_A22>(p.object, p.field).setEnabled(on);
    for (auto& p : rightSide()) needComponent<SitDownRightTyres_A22>(p.object, p.field).setEnabled(on);
}

void ElevatorScript_A22::setCylindersShown(bool shown) {
    for (auto& p : cylinders()) need(p.object, p.field).setActive(shown);
}

// A trigger collider reports overlaps but does not block, so solid is the negated trigger flag:
// solid = true becomes setTrigger(false).
void ElevatorScript_A22::setCylinderCollidersSolid(bool solid) {
    for (auto& p : cylinders()) needComponent<CapsuleCollider>(p.object, p.field).setTrigger(!solid);
}

// ---- set-up and the two buttons ----

void ElevatorScript_A22::onStart() {
    // The scene starts with the lowering mover off, the stand-up button shown and the sit-down
    // button hidden; those are left as the scene has them.
    setCylindersShown(false);
    setBodyRaising(false);
    setSpreading(false);
    setRetracting(false);
}

// Both sequences count from the same click: disableLerp swaps the body mover for the side movers
// at 1.4 s and disableLeftTyre stops the sides at 1.95 s, which leaves 1.95 - 1.4 = 0.55 s of
// spreading. Changing kBodyPhase alone therefore changes the spreading time as well.
void ElevatorScript_A22::bodyUp() {
    raised_ = true;
    setCylindersShown(true);
    setBodyRaising(true);
    startSequence("disableLeftTyre", disableLeftTyre());
    startSequence("disableLerp", disableLerp());
    need(StandUp, "StandUp").hide();
}

void ElevatorScript_A22::sitDown() {
    raised_ = false;
    // From the click on the cylinders no longer block anything, though they stay visible until the
    // sides are in.
    setCylinderCollidersSolid(false);
    setBodyLowering(true);
    startSequence("sitDownTyres", sitDownTyres());
    startSequence("disableSitownTyers", disableSitownTyers());
    startSequence("sitDownCarBody", sitDownCarBody());
    need(SitDown, "SitDown").hide();
}

// ---- stand-up timeline ----

Sequence ElevatorScript_A22::disableLerp() {
    co_await wait(kBodyPhase);
    setBodyRaising(false);
    setSpreading(true);
    setCylinderCollidersSolid(true);
    // Started here and not in bodyUp, so its wait counts from the end of the body phase: 1.4 + 1.6
    // = 3.0 s after the click, or 1.05 s after the sides stop.
    startSequence("showeSitDownButton", showeSitDownButton());
}

Sequence ElevatorScript_A22::disableLeftTyre() {
    co_await wait(kSidesStop);
    setSpreading(false);
}

Sequence ElevatorScript_A22::showeSitDownButton() {
    co_await wait(kButtonAfterBody);
    need(SitDown, "SitDown").show();
}

// ---- sit-down timeline ----

Sequence ElevatorScript_A22::sitDownTyres() {
    co_await wait(kBodyPhase);
    setBodyLowering(false);
    setRetracting(true);
}

// Counts from the click, not from the start of retracting. The cylinders are hidden only after
// their side movers' phase is over, so they remain in view while the sides come in.
Sequence ElevatorScript_A22::disableSitownTyers() {
    co_await wait(kSidesStop);
    setRetracting(false);
    setCylindersShown(false);
}

// Serves only the button's timing: its 1.4 s and the 1.6 s in showStandUpButton add up to 3.0 s.
// The movers are switched by sitDownTyres, which waits the same 1.4 s beside it.
Sequence ElevatorScript_A22::sitDownCarBody() {
    co_await wait(kBodyPhase);
    startSequence("showStandUpButton", showStandUpButton());
}

Sequence ElevatorScript_A22::showStandUpButton() {
    co_await wait(kButtonAfterBody);
    need(StandUp, "StandUp").show();
}

}  // namespace straddle
