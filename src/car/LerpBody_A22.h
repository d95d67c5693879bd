#pragma once
// Moves its object along its own up axis whenever it is enabled; no controller switches it.
// While enabled it moves its object `speed` world units per second along its own y (up) axis.

#include "car/MoverStep.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class LerpBody_A22 : public Component, public AxisSpeed {
    STRADDLE_COMPONENT(LerpBody_A22)

    void onUpdate() override;
};

}  // namespace straddle
