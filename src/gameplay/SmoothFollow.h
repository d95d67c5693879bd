#pragma once
// The game's own follow camera: trails its target from behind at a set distance and height,
// turning and climbing with damping. Other behaviours enable it and set target, distance and
// height directly.

#include "platform/component.h"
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

    void onLateUpdate() override;

    /// From `current` towards `wanted` (degrees) by factor t, the shortest way round.
    static float lerpAngle(float current, float wanted, float t);
};

}  // namespace straddle
