#pragma once
// Bullet shapes for the collider components, sized by the object's scale.

#include <memory>

#include "engine/physics/physics_world.h"

namespace straddle {

/// The shape of a collider at world scale `scale`; `offset` places it within the collider's
/// frame (the object's pose moved to the collider's centre).
std::unique_ptr<btCollisionShape> buildColliderShape(const Collider& collider, Vec3 scale, btTransform& offset);

}  // namespace straddle
