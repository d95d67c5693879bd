#pragma once
// Spreads an opponent car's running gear and cylinders after its body has risen.
// While enabled it moves its object by (x, y, z) x speed world units per second in its own axes;
// the direction is not normalised, so its length scales the speed.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class ElevateEnemyLeftTyre_A22 : public Component {
    STRADDLE_COMPONENT(ElevateEnemyLeftTyre_A22)
    float x = 0;  ///< direction, own x axis
    float y = 0;  ///< direction, own y axis
    float z = 0;  ///< direction, own z axis
    /// World units per second, signed; scales the direction vector.
    float speed = 0;

    void onUpdate() override;
};

}  // namespace straddle
