/*
 * Each update shifts the object by velocity() times frame time, in its own axes.
 */
#include "car/EnemyElevatedCar_A22.h"

#include "car/MoverStep.h"

namespace straddle {

STRADDLE_REGISTER(EnemyElevatedCar_A22) { describeDirectionSpeed(type); }

void EnemyElevatedCar_A22::onUpdate() { movers::moveInOwnAxes(*this, velocity()); }

}  // namespace straddle
