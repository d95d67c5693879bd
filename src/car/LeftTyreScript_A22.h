#pragma once
// Moves one of a player car's five left running-gear objects sideways while the sides spread.
// While enabled it moves its object `speed` world units per second along its own x (sideways) axis.

#include "car/MoverStep.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class LeftTyreScript_A22 : public Component, public AxisSpeed {
    STRADDLE_COMPONENT(LeftTyreScript_A22)

    void onUpdate() override;
};

}  // namespace straddle
