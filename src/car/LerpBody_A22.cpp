/*
 * Each update moves the object along its own y axis by speed.
 */
#include "car/LerpBody_A22.h"

#include "car/MoverStep.h"

namespace straddle {

STRADDLE_REGISTER(LerpBody_A22) { describeAxisSpeed(type); }

void LerpBody_A22::onUpdate() { movers::moveInOwnAxes(*this, {0, speed, 0}); }

}  // namespace straddle
