#pragma once
// The vehicle kit: a car, truck or ship driven through steering, throttle, brake and handbrake
// inputs, with the input, telemetry, damage, view and camera components around it. Tuning
// numbers come from prefab files.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/registry.h"

namespace straddle {

class GameObject;
class RigidBody;
class BoxCollider;

/// One wheel of a vehicle: its object's position (relative to the vehicle body) is read every
/// physics step, so moving the wheel object moves the wheel for real.
class Wheel : public Component {
    STRADDLE_COMPONENT(Wheel)
    float radius = 0.35f;           ///< m
    float width = 0.25f;            ///< m
    bool steer = false;             ///< turns with the steering input
    bool drive = true;              ///< takes motor force
    bool handbrake = false;         ///< locked by the handbrake
    float suspensionRest = 0.25f;   ///< m of travel at rest
    /// Spin and steer angle of the last physics step, degrees; the renderer turns the visual.
    float spinDegrees = 0, steerDegrees = 0;
    bool grounded = false;
};

class VehicleController : public Component {
    STRADDLE_COMPONENT(VehicleController)
    ~VehicleController() override;

    /// "car", "truck" or "ship": picks the default tuning (and the body's mass unless that is
    /// set); every tuning field a scene, prefab or code sets overrides it.
    std::string kind = "car";
    float maxSteerAngle = 35;      ///< degrees at full steering input
    float motorForce = 1500;       ///< N per driven wheel at full throttle (a ship: thrust)
    float brakeForce = 3000;       ///< N per wheel at full brake
    float maxSpeed = 25;           ///< m/s forward; reverse is a third of it
    float suspensionStiffness = 30, suspensionDamping = 4.4f, suspensionCompression = 2.3f;
    float frictionSlip = 2.0f;
    float rollInfluence = 0.1f;
    /// m/s² the car loses with the pedal off: the tyres' rolling resistance and the engine's
    /// braking (a car let go at walking pace stops within a few metres).
    float rollingResistance = 0.6f, engineBraking = 1.6f;
    /// m/s: with the pedal off and slower than this the brakes hold the car, on a slope too.
    float holdSpeed = 1.0f;
    /// m/s past parking pace at which the steering lock has eased to half; 0 keeps full lock.
    float steerFadeSpeed = 9;
    /// Share of the lock left when reversing.
    float reverseSteer = 0.75f;
    /// s a car may rest still with half its wheels or more off the ground (on a fence, on a
    /// parked car) before it is set down on clear ground beside it; 0 never.
    float strandedSeconds = 1.5f;
    /// s of gas and as many of reverse, neither moving the car a quarter metre, after which it
    /// counts as wedged (a raised car's leg caught in a parked car) and is set down clear; 0 never.
    float wedgedSeconds = 0.5f;
    /// Ships float on the water plane at this height instead of rolling on wheels.
    float waterLevel = 0;
    float hullLength = 8, hullWidth = 3;  ///< m, the footprint that floats
    float floatDraft = 0.5f;              ///< m the hull sits below the water at rest
    float waterDrag = 0.4f;               ///< per second, along the hull; sideways is much more
    float rudderTorque = 40000;           ///< N m at full rudder and speed

    // Inputs, written by the input components every physics step.
    float steerInput = 0;      ///< -1 (left) .. 1 (right)
    float throttleInput = 0;   ///< -1 (reverse) .. 1 (forward)
    float brakeInput = 0;      ///< 0 .. 1
    float handbrakeInput = 0;  ///< 0 .. 1

    /// Signed speed along the body's forward axis, m/s.
    float speed() const;
    /// Degrees of steering at full input at this signed speed (m/s).
    float steerLock(float speed) const;
    /// Puts the vehicle upright where it is, at rest.
    void resetVehicle();
    /// -1 reverse, 0 neutral, 1.. forward gears by speed.
    int gear() const;
    int wheelsOnGround() const;
    RigidBody* body() const;

    void onCreate() override;
    void onEnable() override;
    void onPhysicsStep() override;
    void onDisable() override;

    struct Native;
    Native* native() const { return native_; }

    // Tuning fields as scene files see them: a value set there is kept over the kind's default.
    template <float VehicleController::*M> float tuned() const { return this->*M; }
    template <float VehicleController::*M> void setTuned(float v) {
        this->*M = v;
        overridden_.push_back(M);
    }
    bool overridden(float VehicleController::*m) const;

private:
    void applyKindDefaults();
    Native* native_ = nullptr;
    std::vector<float VehicleController::*> overridden_;
    mutable RigidBody* body_ = nullptr;  ///< looked up again when the object's make-up changes
    mutable unsigned bodyMakeup_ = ~0u;
};

/// Reads the named axes and drives its target.
class StandardInput : public Component {
    STRADDLE_COMPONENT(StandardInput)
    VehicleController* target = nullptr;
    std::string steerAxis = "Horizontal";
    std::string throttleAxis = "Vertical";
    std::string handbrakeAxis = "Jump";
    void onEnable() override;
    void onPhysicsStep() override;
};

/// Speed, gear and wheel contact of its target, for a debug overlay.
class VehicleTelemetry : public Component {
    STRADDLE_COMPONENT(VehicleTelemetry)
    VehicleController* target = nullptr;
    bool show = false;
    float speedKmh = 0;
    int gear = 0;
    int wheelsOnGround = 0;
    void onEnable() override;
    void onUpdate() override;
};

/// Damage taken from hard contacts; with the repair key enabled, `repairKey` repairs.
class VehicleDamage : public Component {
    STRADDLE_COMPONENT(VehicleDamage)
    bool enableRepairKey = false;
    Key repairKey = Key::R;
    float damage = 0;  ///< 0 intact .. 1 wrecked
    float minImpactSpeed = 2;   ///< m/s of closing speed that does no harm
    float damagePerSpeed = 0.02f;  ///< damage per m/s above that
    void repair() { damage = 0; }
    void onUpdate() override;
    void onCollisionEnter(const Collision& c) override;
};

/// How the camera sees this vehicle.
class VehicleViewConfig : public Component {
    STRADDLE_COMPONENT(VehicleViewConfig)
    GameObject* lookAtPoint = nullptr;   ///< null: the vehicle itself
    GameObject* driverViewPoint = nullptr;
    float viewDistance = 10;
    float viewHeight = 3.5f;
    float viewDamping = 3;
    float viewMinDistance = 4;
    float viewMinHeight = 0;
};

/// Drives the object it sits on (a camera) in one of three modes.
class CameraController : public Component {
    STRADDLE_COMPONENT(CameraController)
    enum class Mode { SmoothFollow, FixedPosition, Orbit };
    Mode mode = Mode::SmoothFollow;
    GameObject* target = nullptr;
    GameObject* fixedPositionTarget = nullptr;  ///< where the fixed-position mode places the camera
    float followDistance = 10;
    float followHeight = 5;
    float followRotationDamping = 3;   ///< per second
    float followHeightDamping = 2;     ///< per second
    float orbitDistance = 10;
    float orbitMinDistance = 4;
    float orbitMinVerticalAngle = -20;  ///< degrees
    float orbitMaxVerticalAngle = 60;
    float orbitYaw = 0, orbitPitch = 15;  ///< degrees, turned by the player in orbit mode
    /// The follow view never trails the vehicle's heading by more than this (degrees), so the
    /// player always sees which way it faces.
    float followMaxLag = 35;
    /// Multiplies the follow distance and height (the player's near or far view).
    float distanceScale = 1;
    /// Seconds over which the view glides to a new target or mode instead of cutting.
    float blendSeconds = 0.5f;
    /// Metres kept in front of whatever stands between the vehicle and the camera.
    float clearance = 0.35f;

    /// Snaps the smooth-follow camera behind its target at once.
    void resetSmoothFollow();
    /// Shakes the view for `seconds`, up to `metres` off its place, fading out.
    void shake(float seconds, float metres);
    void onLateUpdate() override;

private:
    void smoothFollow(float dt);
    void fixedPosition();
    void orbit();
    Vec3 keepInView(Vec3 pivot, Vec3 wanted, float dt);
    /// How far out along the view's way it may stand in front of a fence between it and the
    /// vehicle; -1 when nothing is there.
    float lowSightReach(Vec3 pivot, Vec3 wanted) const;
    /// The vehicle's motion and how far it stands up, read from its body's colliders.
    void followVehicle(float dt);
    float vehicleTop() const;
    void forgetVehicle();
    void blendFrom(float dt);
    void applyShake(float dt);
    bool snapNext_ = true;
    float yaw_ = 0, yawRate_ = 0, height_ = 0;
    float shownReach_ = -1;  ///< how far from the vehicle the follow view stands now
    std::vector<BoxCollider*> bodies_;  ///< the solid boxes of the target's vehicle
    float restingTop_ = -1;  ///< m: the top of the vehicle above its origin when it sits (the lowest seen)
    float rise_ = 0;         ///< m the view climbs while the vehicle stands up
    Vec3 motion_{}, lookAhead_{}, lookPoint_{};
    Vec3 lastPosition_{};
    bool hasLastPosition_ = false;
    const GameObject* lastTarget_ = nullptr;
    Mode lastMode_ = Mode::SmoothFollow;
    Vec3 blendPosition_{};
    Quat blendRotation_{};
    float blendLeft_ = 0;
    float shakeLeft_ = 0, shakeTotal_ = 0, shakeMetres_ = 0, shakeClock_ = 0;
    int dragTouch_ = -1;
    Vec2 dragLast_{};
};

template <> struct FieldTraits<CameraController::Mode> {
    using M = CameraController::Mode;
    static bool read(const FieldValue& v, FieldContext&, M& out) {
        return enumRead(v, out, {{"SmoothFollow", M::SmoothFollow}, {"FixedPosition", M::FixedPosition}, {"Orbit", M::Orbit}});
    }
    static FieldValue write(M m) {
        return enumWrite(m, {{"SmoothFollow", M::SmoothFollow}, {"FixedPosition", M::FixedPosition}, {"Orbit", M::Orbit}});
    }
};

}  // namespace straddle
