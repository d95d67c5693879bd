#pragma once
// Raises an opponent car's body: enabled at a rise zone for the body phase.
// While enabled it moves its object by (x, y, z) x speed world units per second in its own axes;
// the direction is not normalised, so its length scales the speed.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class EnemyElevatedCar_A22 : public Component {
    STRADDLE_COMPONENT(EnemyElevatedCar_A22)
    /// World units per second, signed; scales the direction vector.
    float speed = 0;
    float y = 0;  ///< direction, own y axis
    float x = 0;  ///< direction, own x axis
    float z = 0;  ///< direction, own z axis

    void onUpdate() override;
};

}  // namespace straddle
