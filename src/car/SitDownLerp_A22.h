#pragma once
// Lowers a player car's body: enabled at a sit-down for the body phase; its speed is the
// negated speed of LerpTwo_A22 so the body returns to where it started.
// While enabled it moves its object `speed` world units per second along its own y (up) axis.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class SitDownLerp_A22 : public Component {
    STRADDLE_COMPONENT(SitDownLerp_A22)
    /// World units per second, signed; set in the scene or prefab (0 when unset).
    float speed = 0;

    void onUpdate() override;
};

}  // namespace straddle
