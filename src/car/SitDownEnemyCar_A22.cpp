/*
 * Shifts its object every frame by the direction in its fields times speed, so a zero in either
 * leaves it still.
 */
#include "car/SitDownEnemyCar_A22.h"

#include "car/MoverStep.h"

namespace straddle {

STRADDLE_REGISTER(SitDownEnemyCar_A22) {
    type.field("x", &SitDownEnemyCar_A22::x);
    type.field("y", &SitDownEnemyCar_A22::y);
    type.field("z", &SitDownEnemyCar_A22::z);
    type.field("speed", &SitDownEnemyCar_A22::speed);
}

void SitDownEnemyCar_A22::onUpdate() { movers::moveInOwnAxes(*this, Vec3{x, y, z} * speed); }

}  // namespace straddle
