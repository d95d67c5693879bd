/*
 * Moves its object each enabled frame along a direction scaled by speed: (0, 2, 0) with speed 0.5
 * gives (0, 1, 0), and a negative speed reverses it.
 */
#include "car/DeElevateEnemyTyre_A22.h"

#include "car/MoverStep.h"

namespace straddle {

STRADDLE_REGISTER(DeElevateEnemyTyre_A22) {
    type.field("x", &DeElevateEnemyTyre_A22::x);
    type.field("y", &DeElevateEnemyTyre_A22::y);
    type.field("z", &DeElevateEnemyTyre_A22::z);
    type.field("speed", &DeElevateEnemyTyre_A22::speed);
}

void DeElevateEnemyTyre_A22::onUpdate() { movers::moveInOwnAxes(*this, Vec3{x, y, z} * speed); }

}  // namespace straddle
