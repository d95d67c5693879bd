/*
 * Shifts its object every frame along the direction in its fields; (0, 2, 0) with speed 0.5 gives
 * 1 unit per second.
 */
#include "car/EnemyElevatedCar_A22.h"

#include "car/MoverStep.h"

namespace straddle {

STRADDLE_REGISTER(EnemyElevatedCar_A22) {
    type.field("speed", &EnemyElevatedCar_A22::speed);
    type.field("y", &EnemyElevatedCar_A22::y);
    type.field("x", &EnemyElevatedCar_A22::x);
    type.field("z", &EnemyElevatedCar_A22::z);
}

void EnemyElevatedCar_A22::onUpdate() { movers::moveInOwnAxes(*this, Vec3{x, y, z} * speed); }

}  // namespace straddle
