#include "gameplay/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace straddle {

STRADDLE_REGISTER(SmoothFollow) {
    type.field("target", &SmoothFollow::target);
    type.field("distance", &SmoothFollow::distance);
    type.field("height", &SmoothFollow::height);
    type.field("heightDamping", &SmoothFollow::heightDamping);
    type.field("rotationDamping", &SmoothFollow::rotationDamping);
    type.field("X", &SmoothFollow::X);
}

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

    Vec3 place = followed.position() - (Quat::euler(0, heading, 0) * Vec3{0, 0, 1}) * distance;
    place.y = newHeight;
    camera.setPosition(place);
    camera.lookAt(followed.position());
}

}  // namespace straddle
