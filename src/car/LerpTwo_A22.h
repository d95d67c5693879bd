#pragma once
// Raises a player car's body: enabled at a stand-up for the body phase.
// While enabled it moves its object `speed` world units per second along its own y (up) axis.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class LerpTwo_A22 : public Component {
    STRADDLE_COMPONENT(LerpTwo_A22)
    /// World units per second, signed; set in the scene or prefab (0 when unset).
    float speed = 0;

    void onUpdate() override;
};

}  // namespace straddle
