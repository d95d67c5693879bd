#pragma once
// Brings one of a player car's five left running-gear objects back in after a sit-down; its
// speed is the negated speed of the LeftTyreScript_A22 beside it.
// While enabled it moves its object `speed` world units per second along its own x (sideways) axis.

#include "car/MoverStep.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class SitDownleftTyres_A22 : public Component, public AxisSpeed {
    STRADDLE_COMPONENT(SitDownleftTyres_A22)

    void onUpdate() override;
};

}  // namespace straddle
