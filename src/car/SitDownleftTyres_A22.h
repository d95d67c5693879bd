#pragma once
// Brings one of a player car's five left running-gear objects back in after a sit-down; its
// speed is the negated speed of the LeftTyreScript_A22 beside it.
// While enabled it moves its object `speed` world units per second along its own x (sideways) axis.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class SitDownleftTyres_A22 : public Component {
    STRADDLE_COMPONENT(SitDownleftTyres_A22)
    /// World units per second, signed; set in the scene or prefab (0 when unset).
    float speed = 0;

    void onUpdate() override;
};

}  // namespace straddle
