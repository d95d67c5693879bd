#pragma once
// Lowers a player car's body: enabled at a sit-down for the body phase; its speed is the
// negated speed of LerpTwo_A22 so the body returns to where it started.
// While enabled it moves its object `speed` world units per second along its own y (up) axis.

#include "car/MoverStep.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class SitDownLerp_A22 : public Component, public AxisSpeed {
    STRADDLE_COMPONENT(SitDownLerp_A22)

    void onUpdate() override;
};

}  // namespace straddle
