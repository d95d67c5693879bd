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

float yawOf(const Transform& t) {
    Vec3 f = t.forward();
    f.y = 0;
    return f.length() < 1e-4f ? 0.0f : std::atan2(f.x, f.z) * kRadToDeg;
}

float lerpAngle(float from, float to, float t) { return from + deltaAngle(from, to) * std::clamp(t, 0.0f, 1.0f); }

bool isWithin(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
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
    type.operation("resetSmoothFollow", &CameraController::resetSmoothFollow);
}

void CameraController::resetSmoothFollow() { snapNext_ = true; }

void CameraController::onLateUpdate() {
    if (!target) return;
    switch (mode) {
        case Mode::SmoothFollow: smoothFollow(Time::delta()); break;
        case Mode::FixedPosition: fixedPosition(); break;
        case Mode::Orbit: orbit(); break;
    }
}

void CameraController::smoothFollow(float dt) {
    const Transform& t = target->transform();
    float wantedYaw = yawOf(t);
    float wantedHeight = t.position().y + followHeight;
    if (snapNext_) {
        yaw_ = wantedYaw;
        height_ = wantedHeight;
        snapNext_ = false;
    } else {
        yaw_ = lerpAngle(yaw_, wantedYaw, followRotationDamping * dt);
        height_ = height_ + (wantedHeight - height_) * std::clamp(followHeightDamping * dt, 0.0f, 1.0f);
    }
    Vec3 behind = Quat::euler(0, yaw_, 0) * Vec3{0, 0, -followDistance};
    Vec3 pos = t.position() + behind;
    pos.y = height_;
    transform().setPosition(pos);
    transform().lookAt(t.position());
}

void CameraController::fixedPosition() {
    if (!fixedPositionTarget) {
        smoothFollow(Time::delta());
        return;
    }
    const Transform& at = fixedPositionTarget->transform();
    transform().setPosition(at.position());
    // A point on the vehicle itself (a driver's seat) looks where it faces; a point in the
    // world looks at the vehicle.
    if (isWithin(fixedPositionTarget, target))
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
