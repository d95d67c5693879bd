#pragma once
// Moves one of a player car's five right running-gear objects sideways while the sides spread.
// While enabled it moves its object `speed` world units per second along its own x (sideways) axis.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class RightTyreScript_A22 : public Component {
    STRADDLE_COMPONENT(RightTyreScript_A22)
    /// World units per second, signed; set in the scene or prefab (0 when unset).
    float speed = 0;

    void onUpdate() override;
};

}  // namespace straddle
