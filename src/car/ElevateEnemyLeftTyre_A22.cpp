/*
 * Leaves both registration and the per-frame move to the shared direction-and-speed mover code.
 */
#include "car/ElevateEnemyLeftTyre_A22.h"

#include "car/MoverStep.h"

namespace straddle {

STRADDLE_REGISTER(ElevateEnemyLeftTyre_A22) { describeDirectionSpeed(type); }

void ElevateEnemyLeftTyre_A22::onUpdate() { movers::moveInOwnAxes(*this, velocity()); }

}  // namespace straddle
