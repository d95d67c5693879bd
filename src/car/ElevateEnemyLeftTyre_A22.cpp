/*
 * Passes direction times speed to the shared mover each enabled frame; with speed at its default
 * of 0 the product is zero, whatever the direction.
 */
#include "car/ElevateEnemyLeftTyre_A22.h"

#include "car/MoverStep.h"

namespace straddle {

STRADDLE_REGISTER(ElevateEnemyLeftTyre_A22) {
    type.field("x", &ElevateEnemyLeftTyre_A22::x);
    type.field("y", &ElevateEnemyLeftTyre_A22::y);
    type.field("z", &ElevateEnemyLeftTyre_A22::z);
    type.field("speed", &ElevateEnemyLeftTyre_A22::speed);
}

void ElevateEnemyLeftTyre_A22::onUpdate() { movers::moveInOwnAxes(*this, Vec3{x, y, z} * speed); }

}  // namespace straddle
