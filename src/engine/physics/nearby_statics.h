#pragma once
// The static colliders near a ray that moves only a little from one query to the next (a
// camera's clearance ray to its car, a boat's look-out ahead): gathered once for a box around
// the ray, and used while later rays stay inside that box and no static collider has come, gone
// or moved. Walking Bullet's whole broadphase tree for such a ray cost 2-3.5k instructions.

#include <btBulletCollisionCommon.h>

#include <vector>

namespace straddle {

class NearbyStatics {
public:
    /// Whether the objects gathered last hold for the ray from→to: it lies well inside the box
    /// they were gathered for, and the static colliders are still those of `generation`.
    bool covers(const btVector3& from, const btVector3& to, unsigned generation) const {
        return gathered_ && generation == generation_ && inside(from) && inside(to);
    }
    /// Forgets the objects and sets a new box around the ray from→to; `offer` then each static.
    void gatherAround(const btVector3& from, const btVector3& to, unsigned generation);
    /// Keeps `object` if its box (as the broadphase holds it) meets the box around the ray.
    void offer(const btCollisionObject& object);
    /// What `offer` kept, in the order offered.
    const std::vector<const btCollisionObject*>& objects() const { return objects_; }

private:
    /// How far inside the box a ray must keep (m): far more than any rounding of a test against
    /// a box, so that an object outside the box can never be hit.
    static constexpr btScalar kInside = 0.1f;

    bool inside(const btVector3& p) const {
        return p.x() >= innerMin_.x() && p.y() >= innerMin_.y() && p.z() >= innerMin_.z() &&
               p.x() <= innerMax_.x() && p.y() <= innerMax_.y() && p.z() <= innerMax_.z();
    }

    btVector3 boxMin_{0, 0, 0}, boxMax_{0, 0, 0};
    btVector3 innerMin_{0, 0, 0}, innerMax_{0, 0, 0};  ///< where a ray's ends must lie
    unsigned generation_ = 0;
    bool gathered_ = false;
    std::vector<const btCollisionObject*> objects_;
};

}  // namespace straddle
