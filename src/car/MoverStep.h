#pragma once
// The one step every body and wheel mover takes each frame: shift its own object by a velocity
// given in the object's own axes (rotated with it, not scaled) times this frame's game time.
// Nothing moves while the time scale is 0, because the frame's game time is 0 then.
// The movers hold their speed through one of the two bases here, as the two controls share
// ControlHalves.h: a speed along one of their own axes (the player car's body and tyres), or a
// direction times a speed (the opponent car's).

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle::movers {

/// `perSecond` is in world units per second along the object's own x, y and z.
inline void moveInOwnAxes(Component& mover, Vec3 perSecond) {
    mover.transform().translateLocal(perSecond * Time::delta());
}

}  // namespace straddle::movers

namespace straddle {

/// A mover along one fixed axis of its own, which its class names.
struct AxisSpeed {
    /// World units per second, signed; set in the scene or prefab (0 when unset).
    float speed = 0;
};

template <class C> void describeAxisSpeed(TypeBuilder<C>& type) { type.field("speed", &C::speed); }

/// A mover by (x, y, z) x speed world units per second in its own axes; the direction is not
/// normalised, so its length scales the speed.
struct DirectionSpeed {
    float x = 0;  ///< direction, own x axis
    float y = 0;  ///< direction, own y axis
    float z = 0;  ///< direction, own z axis
    /// World units per second, signed; scales the direction.
    float speed = 0;

    Vec3 velocity() const { return Vec3{x, y, z} * speed; }
};

template <class C> void describeDirectionSpeed(TypeBuilder<C>& type) {
    type.field("x", &C::x);
    type.field("y", &C::y);
    type.field("z", &C::z);
    type.field("speed", &C::speed);
}

}  // namespace straddle
