#pragma once
// A closest-hit ray query for worlds made of boxes: candidates come from the broadphase as in
// Bullet's own query, boxes and compounds of boxes are hit analytically, and every other shape
// goes to Bullet's per-object test. Wheels cast eight of these a step; Bullet's general convex
// cast made them half of a frame.

#include <btBulletCollisionCommon.h>

namespace straddle {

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
