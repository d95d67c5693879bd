/*
 * Turns its object each frame in proportion to elapsed time, so speedUp 90 gives 1.8 degrees in a
 * 0.02 s frame.
 */
#include "objectives/ParkingArrowMove_A22.h"

#include "platform/engine.h"
#include "platform/object.h"

namespace straddle {

STRADDLE_REGISTER(ParkingArrowMove_A22) {
    type.field("speedUp", &ParkingArrowMove_A22::speedUp);
    type.operation("move", &ParkingArrowMove_A22::move);
}

void ParkingArrowMove_A22::move() { transform().rotateWorld({0, 1, 0}, speedUp * Time::delta()); }

void ParkingArrowMove_A22::onUpdate() { move(); }

}  // namespace straddle
