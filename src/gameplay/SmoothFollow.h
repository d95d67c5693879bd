#pragma once
// The game's own follow camera: trails its target from behind at a set distance and height,
// turning and climbing with damping. Other behaviours enable it and set target, distance and
// height directly.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class SmoothFollow : public Component {
    STRADDLE_COMPONENT(SmoothFollow)
    /// What the camera follows; nothing happens while it is unset.
    GameObject* target = nullptr;
    float distance = 10;        ///< m behind the target, horizontally
    float height = 5;           ///< m above the target
    float heightDamping = 2;    ///< per second
    float rotationDamping = 3;  ///< per second
    float X = 0;                ///< degrees added to the target's heading
    /// Metres kept in front of whatever stands between the target and the camera.
    float clearance = 0.35f;

    void onLateUpdate() override;

    /// From `current` towards `wanted` (degrees) by factor t, the shortest way round.
    static float lerpAngle(float current, float wanted, float t);

private:
    Vec3 clearOf(Vec3 pivot, Vec3 wanted, float dt);
    float shownReach_ = -1;
};

}  // namespace straddle
