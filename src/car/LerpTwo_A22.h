#pragma once
// Raises a player car's body: enabled at a stand-up for the body phase.
// While enabled it moves its object `speed` world units per second along its own y (up) axis.

#include "car/MoverStep.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class LerpTwo_A22 : public Component, public AxisSpeed {
    STRADDLE_COMPONENT(LerpTwo_A22)

    void onUpdate() override;
};

}  // namespace straddle
