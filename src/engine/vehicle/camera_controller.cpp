#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace straddle {

namespace {

constexpr float kOrbitDegreesPerPixel = 0.3f;
constexpr float kOrbitWallGap = 0.2f;  ///< m kept between the camera and what blocks the orbit
constexpr float kPivotRise = 2.2f;     ///< m above the target (over a parked car's roof) that the view is kept clear from
constexpr float kMinReach = 0.6f;      ///< m: closer than this the camera would sit in the vehicle
constexpr float kReachReturnRate = 2.5f;  ///< per second, back out once the way is clear
constexpr float kSeatReach = 4.0f;     ///< m: a point on the vehicle this close is a seat

float yawOf(const Transform& t) {
    Vec3 f = t.forward();
    f.y = 0;
    return f.length() < 1e-4f ? 0.0f : std::atan2(f.x, f.z) * kRadToDeg;
}


bool isWithin(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

const GameObject* rootOf(const GameObject* o) {
    while (o && o->parent()) o = o->parent();
    return o;
}

Quat nlerp(Quat a, Quat b, float t) {
    if (a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z < 0) b = {-b.w, -b.x, -b.y, -b.z};
    return Quat{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}
        .normalized();
}

float smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

STRADDLE_REGISTER(CameraController) {
    type.field("mode", &CameraController::mode);
    type.field("target", &CameraController::target);
    type.field("fixedPositionTarget", &CameraController::fixedPositionTarget);
    type.field("followDistance", &CameraController::followDistance);
    type.field("followHeight", &CameraController::followHeight);
    type.field("followRotationDamping", &CameraController::followRotationDamping);
    type.field("followHeightDamping", &CameraController::followHeightDamping);
    type.field("orbitDistance", &CameraController::orbitDistance);
    type.field("orbitMinDistance", &CameraController::orbitMinDistance);
    type.field("orbitMinVerticalAngle", &CameraController::orbitMinVerticalAngle);
    type.field("orbitMaxVerticalAngle", &CameraController::orbitMaxVerticalAngle);
    type.field("orbitYaw", &CameraController::orbitYaw);
    type.field("orbitPitch", &CameraController::orbitPitch);
    type.field("followMaxLag", &CameraController::followMaxLag);
    type.field("distanceScale", &CameraController::distanceScale);
    type.field("blendSeconds", &CameraController::blendSeconds);
    type.field("clearance", &CameraController::clearance);
    type.operation("resetSmoothFollow", &CameraController::resetSmoothFollow);
}

void CameraController::resetSmoothFollow() { snapNext_ = true; }

void CameraController::shake(float seconds, float metres) {
    shakeLeft_ = shakeTotal_ = std::max(seconds, 0.0f);
    shakeMetres_ = metres;
}

void CameraController::onLateUpdate() {
    if (!target) return;
    const float dt = Time::delta();
    // A new target (the next car of a stage) or a new mode (the view of a crash) is glided to
    // from where the view is now.
    bool changed = lastTarget_ && (target != lastTarget_ || mode != lastMode_);
    if (changed && blendSeconds > 0) {
        blendPosition_ = transform().position();
        blendRotation_ = transform().rotation();
        blendLeft_ = blendSeconds;
    }
    lastTarget_ = target;
    lastMode_ = mode;
    switch (mode) {
        case Mode::SmoothFollow: smoothFollow(dt); break;
        case Mode::FixedPosition: fixedPosition(); break;
        case Mode::Orbit: orbit(); break;
    }
    blendFrom(dt);
    applyShake(dt);
}

void CameraController::smoothFollow(float dt) {
    const Transform& t = target->transform();
    float wantedYaw = yawOf(t);
    float wantedHeight = t.position().y + followHeight * distanceScale;
    if (snapNext_) {
        yaw_ = wantedYaw;
        yawRate_ = 0;
        height_ = wantedHeight;
        shownReach_ = -1;
        snapNext_ = false;
    } else {
        // A critically damped spring on the heading: it settles without swinging past the car.
        // Its natural frequency is twice the damping, so a steady turn trails as far as the
        // plain damped follow did; the lag limit holds the car's facing in view on a sharp corner.
        float omega = 2 * followRotationDamping;
        float error = deltaAngle(yaw_, wantedYaw);
        yawRate_ += (omega * omega * error - 2 * omega * yawRate_) * dt;
        yaw_ += yawRate_ * dt;
        float lag = deltaAngle(yaw_, wantedYaw);
        if (std::abs(lag) > followMaxLag) {
            yaw_ = wantedYaw - std::copysign(followMaxLag, lag);
            if (yawRate_ * lag < 0) yawRate_ = 0;
        }
        height_ = height_ + (wantedHeight - height_) * std::clamp(followHeightDamping * dt, 0.0f, 1.0f);
    }
    Vec3 behind = Quat::euler(0, yaw_, 0) * Vec3{0, 0, -followDistance * distanceScale};
    Vec3 pos = t.position() + behind;
    pos.y = height_;
    Vec3 pivot = t.position() + Vec3{0, kPivotRise, 0};
    transform().setPosition(keepInView(pivot, pos, dt));
    transform().lookAt(t.position());
}

Vec3 CameraController::keepInView(Vec3 pivot, Vec3 wanted, float dt) {
    Vec3 way = wanted - pivot;
    float full = way.length();
    if (full < 1e-4f) return wanted;
    float clear = std::max(Physics::clearDistance(pivot, wanted, rootOf(target), clearance), 0.0f);
    // In at once (never behind a wall for a frame), out again gently (no popping back and
    // forth while a post slides past).
    if (shownReach_ < 0 || clear <= shownReach_) shownReach_ = clear;
    else shownReach_ += (clear - shownReach_) * std::clamp(kReachReturnRate * dt, 0.0f, 1.0f);
    shownReach_ = std::min(shownReach_, full);
    return pivot + way * (std::max(shownReach_, std::min(kMinReach, clear)) / full);
}

void CameraController::blendFrom(float dt) {
    if (blendLeft_ <= 0) return;
    blendLeft_ = std::max(blendLeft_ - dt, 0.0f);
    float k = smoothstep(1 - blendLeft_ / std::max(blendSeconds, 1e-4f));
    transform().setPosition(lerp(blendPosition_, transform().position(), k));
    transform().setRotation(nlerp(blendRotation_, transform().rotation(), k));
}

void CameraController::applyShake(float dt) {
    if (shakeLeft_ <= 0) return;
    shakeLeft_ = std::max(shakeLeft_ - dt, 0.0f);
    shakeClock_ += dt;
    // Two incommensurate wobbles per axis: it reads as a knock, and it is the same every run.
    float fade = shakeLeft_ / std::max(shakeTotal_, 1e-4f);
    float a = shakeMetres_ * fade;
    Vec3 offset{std::sin(shakeClock_ * 71.0f) * a, std::sin(shakeClock_ * 53.0f + 1.3f) * a * 0.7f,
                std::sin(shakeClock_ * 61.0f + 2.1f) * a * 0.5f};
    transform().setPosition(transform().position() + transform().rotation() * offset);
}

void CameraController::fixedPosition() {
    if (!fixedPositionTarget) {
        smoothFollow(Time::delta());
        return;
    }
    const Transform& at = fixedPositionTarget->transform();
    transform().setPosition(at.position());
    // A point on the vehicle itself close to it (a driver's seat) looks where it faces; a point
    // in the world, or one held far off the vehicle (a view of a crash), looks at the vehicle.
    bool seat = isWithin(fixedPositionTarget, rootOf(target)) &&
                distance(at.position(), target->transform().position()) <= kSeatReach;
    if (seat)
        transform().setRotation(at.rotation());
    else
        transform().lookAt(target->transform().position());
}

void CameraController::orbit() {
    // A drag turns the orbit.
    bool dragging = false;
    for (const Touch& touch : Input::touches()) {
        if (dragTouch_ < 0 && touch.phase == TouchPhase::Began) dragTouch_ = touch.id;
        if (touch.id != dragTouch_) continue;
        dragging = touch.phase != TouchPhase::Ended;
        if (touch.phase == TouchPhase::Moved) {
            orbitYaw += (touch.position.x - dragLast_.x) * kOrbitDegreesPerPixel;
            orbitPitch -= (touch.position.y - dragLast_.y) * kOrbitDegreesPerPixel;
        }
        dragLast_ = touch.position;
    }
    if (!dragging) dragTouch_ = -1;
    orbitPitch = std::clamp(orbitPitch, orbitMinVerticalAngle, orbitMaxVerticalAngle);

    Vec3 centre = target->transform().position();
    Vec3 back = Quat::euler(orbitPitch, orbitYaw, 0) * Vec3{0, 0, -1};
    float minDistance = std::clamp(orbitMinDistance, 0.0f, orbitDistance);
    float distance = orbitDistance;
    // Something between the vehicle and the camera pulls the camera in, never closer than the
    // minimum distance; the vehicle's own colliders are looked through.
    RaycastHit hit;
    float travelled = 0;
    for (int tries = 0; tries < 4 && travelled < orbitDistance; ++tries) {
        if (!Physics::raycast(centre + back * travelled, back, orbitDistance - travelled, hit)) break;
        if (isWithin(hit.object, target)) {
            travelled += hit.distance + 0.01f;
            continue;
        }
        distance = std::clamp(travelled + hit.distance - kOrbitWallGap, minDistance, orbitDistance);
        break;
    }
    transform().setPosition(centre + back * distance);
    transform().lookAt(centre);
}

}  // namespace straddle
