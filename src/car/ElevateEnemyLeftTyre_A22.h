#pragma once
// Spreads an opponent car's running gear and cylinders after its body has risen.
// While enabled it moves its object by (x, y, z) x speed world units per second in its own axes;
// the direction is not normalised, so its length scales the speed.

#include "car/MoverStep.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class ElevateEnemyLeftTyre_A22 : public Component, public DirectionSpeed {
    STRADDLE_COMPONENT(ElevateEnemyLeftTyre_A22)

    void onUpdate() override;
};

}  // namespace straddle
