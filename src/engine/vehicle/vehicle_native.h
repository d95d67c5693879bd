#pragma once
// The Bullet side of a vehicle controller: a btRaycastVehicle on the body, its wheels taken
// from the Wheel components below it (collected again whenever the car's make-up changes).

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"
#include "platform/vehicle.h"

namespace straddle {

/// Wheel rays that see only what a tyre can stand on: never the vehicle itself, never a
/// trigger-only volume (the stock raycaster drops the hit and the wheel floats). They try the
/// bodies and the static colliders near the car, not the whole broadphase (the same hits).
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(PhysicsWorld& world, const btCollisionObject* chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    PhysicsWorld& world_;
    const btCollisionObject* chassis_;
};

struct VehicleController::Native : StepListener {
    struct WheelState {
        Wheel* wheel = nullptr;
        GameObject* visual = nullptr;
        Quat visualRest{};  ///< the visual's rotation in the chassis frame when first seen
    };

    Native(VehicleController& owner, PhysicsWorld& world) : owner(owner), world(world) {}
    ~Native() override;

    /// Builds or drops the Bullet vehicle so that it matches the body; false when there is none.
    bool attach();
    void detach();
    void syncWheels(float dt);
    void drive(float dt);
    void floatOnWater(float dt);
    /// A car left resting on something other than its wheels (a fence, a parked car) is set
    /// down on clear ground beside it after a moment; see VehicleController::strandedSeconds.
    void watchStranded(float dt);
    /// A car that neither the gas nor the reverse moves (wedged) is set down clear too.
    void watchWedged(float dt);
    bool setDownClear(const char* why);
    /// Level ground under the car's corners at `centre`, the middle on `ground` (what the car
    /// stands over now), and nothing solid where its body and wheels go.
    bool footprintClear(const btVector3& centre, const btVector3& right, const btVector3& forward, const void* ground,
                        float& groundY);
    void afterStep(float dt) override;
    btTransform chassisFrame() const;
    /// How far below the body's origin the lowest wheel's tyre reaches (m, zero or less).
    float lowestWheelBottom() const;

    VehicleController& owner;
    PhysicsWorld& world;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<WheelState> wheels;
    std::vector<Wheel*> found;       ///< the last collection, kept to spare the allocation
    unsigned wheelsMakeup = ~0u;     ///< the car's make-up count when the wheels were collected
    float strandedFor = 0;           ///< s the car has rested off its wheels
    btVector3 wedgeAnchor{0, 0, 0};  ///< where the car was when it last made way
    float pushedForward = 0, pushedBack = 0;  ///< s of gas and of reverse since then
    bool listening = false;
};

}  // namespace straddle
