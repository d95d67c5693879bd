#pragma once
// The one step every body and wheel mover takes each frame: shift its own object by a velocity
// given in the object's own axes (rotated with it, not scaled) times this frame's game time.
// Nothing moves while the time scale is 0, because the frame's game time is 0 then.

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace straddle::movers {

/// `perSecond` is in world units per second along the object's own x, y and z.
inline void moveInOwnAxes(Component& mover, Vec3 perSecond) {
    mover.transform().translateLocal(perSecond * Time::delta());
}

}  // namespace straddle::movers
