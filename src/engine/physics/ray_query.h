#pragma once
// A closest-hit ray query for worlds made of boxes: candidates come from the broadphase as in
// Bullet's own query, boxes and compounds of boxes are hit analytically, and every other shape
// goes to Bullet's per-object test. Wheels cast eight of these a step; Bullet's general convex
// cast made them half of a frame.

#include <btBulletCollisionCommon.h>

namespace straddle {

/// One ray as the broadphase walks it (inverse direction, signs, length), handing each candidate
/// object to the narrow phase. Made for a world on btDbvtBroadphase.
class RayCandidates : public btBroadphaseRayCallback {
public:
    RayCandidates(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback);
    /// Tests one object, if the callback's needsCollision takes it; always true.
    bool process(const btBroadphaseProxy* proxy) override;
    /// Tests one object's shape into `callback`, which hears each hit nearer than its closest
    /// so far (whatever its needsCollision would say).
    void hitObject(const btCollisionObject& object, btCollisionWorld::RayResultCallback& callback) const;
    /// Whether the broadphase's walk along this ray comes to `proxy` (its tree leaf's box meets
    /// the ray), decided bit for bit as the walk decides it: the walk's own test on the leaf, less
    /// a ray's zero thickness; the larger boxes of the leaf's parents pass whenever the leaf does,
    /// the test being monotonic in the box.
    bool reaches(const btBroadphaseProxy& proxy) const {
        const btDbvtVolume& box = static_cast<const btDbvtProxy&>(proxy).leaf->volume;
        // A leaf clear of the box around the ray (padded far past any rounding of the test
        // below) cannot pass it: a few compares instead of the slab test for most objects.
        if (!TestAabbAgainstAabb2(box.Mins(), box.Maxs(), aroundMin_, aroundMax_)) return false;
        const btVector3 bounds[2] = {box.Mins(), box.Maxs()};
        btScalar entry = 1;
        return btRayAabb2(from_, m_rayDirectionInverse, m_signs, bounds, entry, 0, m_lambda_max);
    }

private:
    btVector3 from_, to_;
    btVector3 aroundMin_, aroundMax_;  ///< the ray's box, padded
    btCollisionWorld::RayResultCallback& callback_;
};

/// Whether the broadphase's walk along a ray comes to `a` before `b` (two objects of one world
/// on btDbvtBroadphase): its moving set before its resting set, each tree depth first, a node's
/// second child before its first.
bool walkReachesFirst(const btBroadphaseProxy& a, const btBroadphaseProxy& b);

/// Fills `callback` as btCollisionWorld::rayTest would: the callback's needsCollision picks the
/// candidates, and its addSingleResult hears every hit nearer than the closest so far (with the
/// compound child in m_localShapeInfo->m_triangleIndex, as Bullet reports it).
void closestRayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& callback);

/// The entry of the ray from→to into a box of half extents `half` posed at `pose`: the fraction
/// along the ray and the outward face normal in world space. A ray that starts inside misses.
bool rayHitsBox(const btVector3& from, const btVector3& to, const btTransform& pose, const btVector3& half,
                btScalar& fraction, btVector3& normal);

}  // namespace straddle
