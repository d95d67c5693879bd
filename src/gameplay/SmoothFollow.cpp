/*
 * Eases heading and height towards the target's, places the camera behind it, then lets clearOf
 * pull that place in along the line of sight. It runs in the late update and turns to face the
 * target last, once the position is final.
 */
#include "gameplay/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/physics.h"

namespace straddle {

STRADDLE_REGISTER(SmoothFollow) {
    type.field("target", &SmoothFollow::target);
    type.field("distance", &SmoothFollow::distance);
    type.field("height", &SmoothFollow::height);
    type.field("heightDamping", &SmoothFollow::heightDamping);
    type.field("rotationDamping", &SmoothFollow::rotationDamping);
    type.field("X", &SmoothFollow::X);
    type.field("clearance", &SmoothFollow::clearance);
}

// From 350 to 10 the raw difference is -340, which wraps to +20, so the turn passes through 360.
// The result itself is not wrapped.
float SmoothFollow::lerpAngle(float current, float wanted, float t) {
    float difference = std::fmod(wanted - current, 360.0f);
    if (difference < 0) difference += 360.0f;
    if (difference > 180.0f) difference -= 360.0f;
    return current + difference * t;
}

void SmoothFollow::onLateUpdate() {
    if (!target) return;
    const float dt = Time::delta();
    Transform& followed = target->transform();
    Transform& camera = transform();

    const float wantedHeading = followed.eulerAngles().y + X;
    const float wantedHeight = followed.position().y + height;
    const float currentHeading = camera.eulerAngles().y;
    const float currentHeight = camera.position().y;

    const float heading = lerpAngle(currentHeading, wantedHeading, std::clamp(rotationDamping * dt, 0.0f, 1.0f));
    const float climb = std::clamp(heightDamping * dt, 0.0f, 1.0f);
    const float newHeight = currentHeight + (wantedHeight - currentHeight) * climb;

    // Only the heading is used, so the target's pitch and roll do not swing the camera.
    Vec3 place = followed.position() - (Quat::euler(0, heading, 0) * Vec3{0, 0, 1}) * distance;
    place.y = newHeight;
    camera.setPosition(clearOf(followed.position(), place, dt));
    camera.lookAt(followed.position());
}

}  // namespace straddle

namespace straddle {

Vec3 SmoothFollow::clearOf(Vec3 pivot, Vec3 wanted, float dt) {
    constexpr float kReturnRate = 2.5f;  // per second, back out once the way is clear
    const GameObject* root = target;
    while (root->parent()) root = root->parent();
    Vec3 way = wanted - pivot;
    float full = way.length();
    // Guards the division by full at the end.
    if (full < 1e-4f) return wanted;
    float clear = Physics::clearDistance(pivot, wanted, root, clearance);
    // A negative reach means no frame has been placed yet. Obstacles pull the camera in at once,
    // while the way back out is eased: from 4 towards 10 at 0.02 s, the reach grows to 4.3.
    if (shownReach_ < 0 || clear <= shownReach_) shownReach_ = clear;
    else shownReach_ += (clear - shownReach_) * std::clamp(kReturnRate * dt, 0.0f, 1.0f);
    // The wanted place may have come closer since the last frame; the camera must not overshoot
    // it.
    shownReach_ = std::min(shownReach_, full);
    return pivot + way * (shownReach_ / full);
}

}  // namespace straddle
