/*
 * Hands its velocity to the shared mover step on every update while enabled.
 */
#include "car/DeElevateEnemyTyre_A22.h"

#include "car/MoverStep.h"

namespace straddle {

STRADDLE_REGISTER(DeElevateEnemyTyre_A22) { describeDirectionSpeed(type); }

void DeElevateEnemyTyre_A22::onUpdate() { movers::moveInOwnAxes(*this, velocity()); }

}  // namespace straddle
