#include "objectives/BayHint.h"

#include <cmath>

#include "car/ElevatorScript_A22.h"
#include "car/VehicleManager.h"
#include "objectives/ObjectiveSteps.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace straddle {

STRADDLE_REGISTER(BayHint) {
    using B = BayHint;
    type.field("note", &B::note);
    type.field("noteText", &B::noteText);
    type.field("halfWidth", &B::halfWidth);
    type.field("areaStart", &B::areaStart);
    type.field("areaEnd", &B::areaEnd);
    type.field("settleSeconds", &B::settleSeconds);
    type.field("stillSpeed", &B::stillSpeed);
    type.field("driveUpText", &B::driveUpText);
}

const std::string& BayHint::hintFor(bool raised) const {
    static const std::string sitDown = kSitDown;
    return raised ? sitDown : driveUpText;
}

void BayHint::onUpdate() {
    if (Time::scale() == 0) {  // a pause or a result dialog: the note waits under it, unseen
        hideNote();
        return;
    }
    GameObject* vehicle = stillCounting() ? waitingVehicle() : nullptr;
    if (!vehicle || !standsInArea(*vehicle)) {
        stillFor_ = 0;
        hideNote();
        return;
    }
    stillFor_ += Time::delta();
    if (stillFor_ < settleSeconds) return;
    auto* elevator = vehicle->getComponent<ElevatorScript_A22>();
    show(hintFor(elevator && elevator->isRaised()));
}

void BayHint::onDisable() {
    stillFor_ = 0;
    hideNote();
}

// A final bay turns its kerb stone off once it has counted the vehicle.
bool BayHint::stillCounting() const {
    auto* stone = gameObject().getComponent<BoxCollider>();
    return stone && stone->enabled();
}

// The vehicle the player drives now; none between hand-overs and after the finish.
GameObject* BayHint::waitingVehicle() const {
    GameObject* holder = Find::byTag("VManager");
    auto* manager = holder ? holder->getComponent<VehicleManager>() : nullptr;
    if (!manager || !manager->m_currentVehicle) return nullptr;
    return &manager->m_currentVehicle->gameObject();
}

bool BayHint::standsInArea(GameObject& vehicle) const {
    Vec3 local = transform().inverseTransformPoint(vehicle.transform().position());
    if (std::fabs(local.x) > halfWidth || local.z < areaStart || local.z > areaEnd) return false;
    RigidBody* body = objectives::bodyOf(vehicle);
    if (!body) return false;
    // along the ground only: a ship at rest still bobs on the water
    Vec3 v = body->velocity();
    return std::hypot(v.x, v.z) < stillSpeed;
}

void BayHint::show(const std::string& text) {
    if (shown_ == text) return;
    shown_ = text;
    if (noteText) noteText->text = shown_;
    if (note) note->show();
    Log::info("bay hint: " + shown_);
}

void BayHint::hideNote() {
    if (shown_.empty()) return;
    shown_.clear();
    if (note) note->hide();
}

}  // namespace straddle
