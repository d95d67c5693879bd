/*
 * Turns its object by a frame-time step, with no field to configure it.
 */
#include "gameplay/RotateCam_A22.h"

#include "platform/engine.h"
#include "platform/object.h"

namespace straddle {

STRADDLE_REGISTER(RotateCam_A22) {}

void RotateCam_A22::onUpdate() { transform().rotateLocal({0, 50 * Time::delta(), 0}); }

}  // namespace straddle
