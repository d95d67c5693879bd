/*
 * Each update moves the object along its own x axis at signed speed.
 */
#include "car/SitDownRightTyres_A22.h"

#include "car/MoverStep.h"

namespace straddle {

STRADDLE_REGISTER(SitDownRightTyres_A22) { describeAxisSpeed(type); }

void SitDownRightTyres_A22::onUpdate() { movers::moveInOwnAxes(*this, {speed, 0, 0}); }

}  // namespace straddle
