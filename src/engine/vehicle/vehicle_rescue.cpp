// The kit's rescues of a car that a player could not drive out: one resting still off its wheels
// (on a fence, on a parked car) and one that neither the gas nor the reverse moves (wedged) are
// set down on the nearest clear ground beside, behind or ahead of them, upright and at rest.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/vehicle/vehicle_native.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace straddle {

void VehicleController::Native::watchStranded(float dt) {
    RigidBody& rb = *owner.body();
    int grounded = owner.wheelsOnGround();
    // Upright only: a car on its side or its roof is the reset action's (the player's choice).
    bool upright = chassisFrame().getBasis().getColumn(1).y() > 0.7f;
    bool resting = upright && !rb.kinematic() && rb.constraints() == 0 && wheels.size() >= 3 &&
                   grounded * 2 <= static_cast<int>(wheels.size()) && chassis->getLinearVelocity().length() < 0.3f &&
                   chassis->getAngularVelocity().length() < 0.3f;
    strandedFor = resting ? strandedFor + dt : 0.0f;
    if (strandedFor < owner.strandedSeconds || owner.strandedSeconds <= 0) return;
    strandedFor = 0;
    setDownClear("resting off its wheels");
}

void VehicleController::Native::watchWedged(float dt) {
    RigidBody& rb = *owner.body();
    btVector3 at = chassis->getWorldTransform().getOrigin();
    if (rb.kinematic() || rb.constraints() != 0 || (at - wedgeAnchor).length() > 0.25f) {
        wedgeAnchor = at;
        pushedForward = pushedBack = 0;
        return;
    }
    if (owner.throttleInput > 0.5f) pushedForward += dt;
    if (owner.throttleInput < -0.5f) pushedBack += dt;
    if (owner.wedgedSeconds <= 0 || pushedForward < owner.wedgedSeconds || pushedBack < owner.wedgedSeconds) return;
    pushedForward = pushedBack = 0;
    if (setDownClear("wedged")) wedgeAnchor = chassis->getWorldTransform().getOrigin();
}

bool VehicleController::Native::footprintClear(const btVector3& centre, const btVector3& right, const btVector3& forward,
                                               const void* ground, float& groundY) {
    // The ground under the car's corners and middle: all there, all about level, nothing standing
    // in the space the body will take.
    const float halfWidth = 1.0f, halfLength = 2.2f;
    float low = 1e9f, high = -1e9f;
    for (int x = -1; x <= 1; ++x) {
        for (int z = -1; z <= 1; ++z) {
            btVector3 at = centre + right * (x * halfWidth) + forward * (z * halfLength);
            btVehicleRaycaster::btVehicleRaycasterResult hit;
            void* under = raycaster->castRay(at + btVector3(0, 4, 0), at - btVector3(0, 3, 0), hit);
            if (!under) return false;
            // the middle on the ground the car stands over now: never over a fence onto the verge
            if (x == 0 && z == 0 && ground && under != ground) return false;
            low = std::min(low, hit.m_hitPointInWorld.y());
            high = std::max(high, hit.m_hitPointInWorld.y());
        }
    }
    if (high - low > 0.35f) return false;
    groundY = high;
    for (int z = -1; z <= 1; ++z) {
        Vec3 probe = fromBt(centre + forward * (z * (halfLength - 0.6f))) + Vec3{0, high - centre.y() + 0.85f, 0};
        for (Collider* c : Physics::solidsAt(probe, 0.75f))
            if (c->attachedBody() != owner.body()) return false;
    }
    // and where the wheels stand, spread wide when the car is raised
    Transform& t = owner.transform();
    for (auto& w : wheels) {
        Vec3 local = t.inverseTransformPoint(w.wheel->transform().position());
        Vec3 probe = fromBt(centre + right * local.x + forward * local.z) + Vec3{0, high - centre.y() + 0.55f, 0};
        for (Collider* c : Physics::solidsAt(probe, 0.4f))
            if (c->attachedBody() != owner.body()) return false;
    }
    return true;
}

bool VehicleController::Native::setDownClear(const char* why) {
    if (!raycaster) return false;
    Transform& t = owner.transform();
    Vec3 ahead = t.forward();
    ahead.y = 0;
    if (ahead.length() < 0.2f) return false;
    ahead = ahead.normalized();
    btVector3 forward = toBt(ahead), right(forward.z(), 0, -forward.x());
    btVector3 here = toBt(t.position());
    btVehicleRaycaster::btVehicleRaycasterResult below;
    const void* ground = raycaster->castRay(here + btVector3(0, 4, 0), here - btVector3(0, 3, 0), below);
    // Nearest first: beside the car, then behind and ahead of it, half a metre further each round.
    const btVector3 ways[] = {right, -right, -forward, forward};
    for (int step = 1; step <= 12; ++step) {
        for (const btVector3& way : ways) {
            btVector3 spot = here + way * (0.5f * step);
            float groundY = 0;
            if (!footprintClear(spot, right, forward, ground, groundY)) continue;
            Vec3 pos = fromBt(spot);
            pos.y = groundY - lowestWheelBottom() + 0.05f;
            owner.body()->teleport(pos, Quat::euler(0, std::atan2(ahead.x, ahead.z) * kRadToDeg, 0));
            owner.body()->setVelocity({});
            owner.body()->setAngularVelocity({});
            vehicle->resetSuspension();
            char place[64];
            std::snprintf(place, sizeof place, " at %.1f %.1f %.1f", here.x(), here.y(), here.z());
            Log::info("set down clear: " + owner.gameObject().name() + " was " + why + place + "; moved " +
                      std::to_string(static_cast<int>(step * 50)) + " cm");
            return true;
        }
    }
    return false;
}

}  // namespace straddle
