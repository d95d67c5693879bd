/*
 * Turns a collider component and the scale of its object into a Bullet shape owned by the caller.
 * buildColliderShape picks the branch by component type, multiplies the component's own sizes by
 * the absolute scale and hands them to the helpers, which hold sizes to a small minimum. A mesh
 * collider is matched by the name of its mesh, and an unknown name is logged and gets a box. The
 * offset starts as identity, and the plane is the one shape that changes it.
 */
#include "engine/physics/physics_shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/object.h"

namespace straddle {

namespace {

constexpr float kMinExtent = 0.001f;
constexpr float kPlaneThickness = 1.0f;  ///< a plane is a slab below its surface: nothing tunnels through

// A mirrored object has a negative scale; its size is the same, so -2 counts as 2 instead of being
// clamped to the minimum extent.
Vec3 absScale(Vec3 s) { return {std::abs(s.x), std::abs(s.y), std::abs(s.z)}; }

std::unique_ptr<btCollisionShape> box(Vec3 half) {
    half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
    auto shape = std::make_unique<btBoxShape>(toBt(half));
    // A smallest half extent of 0.02 gets a margin of 0.01; from 0.08 upwards Bullet's own margin
    // stays.
    float smallest = std::min({half.x, half.y, half.z});
    // The margin lies inside a box; a thin box needs a thinner one to keep its outer size.
    if (smallest < 0.08f) shape->setMargin(smallest * 0.5f);
    return shape;
}

std::unique_ptr<btCollisionShape> capsule(float radius, float height, int axis) {
    radius = std::max(radius, kMinExtent);
    // The height includes both round caps, while Bullet wants the straight part alone: radius 0.5
    // and height 2 leave 1. A height below the diameter leaves 0, which is a sphere.
    float cylinder = std::max(height - 2 * radius, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

std::unique_ptr<btCollisionShape> ramp(Vec3 size) {
    // Rises along +z like the drawn ramp: flush at the back, full height at the front.
    auto hull = std::make_unique<btConvexHullShape>();
    Vec3 h = size * 0.5f;
    const Vec3 corners[] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, h.z},
                            {h.x, -h.y, h.z},   {-h.x, h.y, h.z},  {h.x, h.y, h.z}};
    // Passing false puts off the bounds until all six corners are in; they are then worked out
    // once.
    for (auto& c : corners) hull->addPoint(toBt(c), false);
    hull->recalcLocalAabb();
    hull->setMargin(std::min(0.02f, std::min({h.x, h.y, h.z}) * 0.5f));
    return hull;
}

std::unique_ptr<btCollisionShape> primitive(const MeshCollider& m, Vec3 size, btTransform& offset) {
    Vec3 s{std::max(size.x, kMinExtent), std::max(size.y, kMinExtent), std::max(size.z, kMinExtent)};
    const std::string& n = m.mesh;
    if (n == "box") return box(s * 0.5f);
    if (n == "plane") {
        // With a thickness of 1 the slab's centre goes to y = -0.5, so it spans -1 to 0 and its
        // top lies on the drawn surface.
        offset.setOrigin({0, -kPlaneThickness * 0.5f, 0});
        return box({s.x * 0.5f, kPlaneThickness * 0.5f, s.z * 0.5f});
    }
    if (n == "cylinder") return std::make_unique<btCylinderShape>(toBt(s * 0.5f));
    if (n == "wheel") return std::make_unique<btCylinderShapeX>(toBt(s * 0.5f));
    if (n == "sphere") return std::make_unique<btSphereShape>(std::max({s.x, s.y, s.z}) * 0.5f);
    if (n == "capsule") return capsule(std::max(s.x, s.z) * 0.5f, s.y, 1);
    if (n == "cone") return std::make_unique<btConeShape>(std::max(s.x, s.z) * 0.5f, s.y);
    if (n == "ramp") return ramp(s);
    Log::error("MeshCollider on \"" + m.gameObject().name() + "\": unknown mesh \"" + n +
               "\"; a box of its size stands in");
    return box(s * 0.5f);
}

}  // namespace

std::unique_ptr<btCollisionShape> buildColliderShape(const Collider& collider, Vec3 scale, btTransform& offset) {
    offset.setIdentity();
    Vec3 sc = absScale(scale);
    if (auto* b = dynamic_cast<const BoxCollider*>(&collider)) return box(straddle::scale(b->size, sc) * 0.5f);
    if (auto* s = dynamic_cast<const SphereCollider*>(&collider))
        return std::make_unique<btSphereShape>(std::max(s->radius * std::max({sc.x, sc.y, sc.z}), kMinExtent));
    if (auto* c = dynamic_cast<const CapsuleCollider*>(&collider)) {
        int axis = std::clamp(c->direction, 0, 2);
        float along = axis == 0 ? sc.x : axis == 1 ? sc.y : sc.z;
        // The radius takes the larger of the two scales across the axis. Radius 0.5 and height 2
        // along y at scale (2, 3, 1) become radius 1 and height 6.
        float across = axis == 0 ? std::max(sc.y, sc.z) : axis == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y);
        return capsule(c->radius * across, c->height * along, axis);
    }
    if (auto* m = dynamic_cast<const MeshCollider*>(&collider))
        return primitive(*m, straddle::scale(m->size, sc), offset);
    return box({0.5f * sc.x, 0.5f * sc.y, 0.5f * sc.z});
}

}  // namespace straddle
