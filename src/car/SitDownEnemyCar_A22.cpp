/*
 * Each update shifts the object by velocity() times frame time, own axes.
 */
#include "car/SitDownEnemyCar_A22.h"

#include "car/MoverStep.h"

namespace straddle {

STRADDLE_REGISTER(SitDownEnemyCar_A22) { describeDirectionSpeed(type); }

void SitDownEnemyCar_A22::onUpdate() { movers::moveInOwnAxes(*this, velocity()); }

}  // namespace straddle
