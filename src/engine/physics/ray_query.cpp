/*
 * Finds where a ray enters collision shapes, solving boxes by arithmetic and leaving other shapes
 * to Bullet. The broadphase walk offers each proxy to the candidate object, which filters it
 * through the callback and then tests its shape; a caller with its own list of objects can instead
 * test them one by one and settle ties by the walk's order. Hits are fractions of the from→to
 * segment, compared with the callback's closest fraction as it stands at that moment.
 */
#include "engine/physics/ray_query.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace straddle {

namespace {

// Looks through nested compounds; a single child of another kind sends the whole object to Bullet.
// A compound without children passes and is then simply never hit.
bool allBoxes(const btCollisionShape& shape) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) return true;
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
    auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (!allBoxes(*compound.getChildShape(i))) return false;
    return true;
}

/// Hits against one object's boxes; `child` is the top-level compound child being tested.
class BoxHits {
public:
    BoxHits(const btVector3& from, const btVector3& to, const btCollisionObject& object,
            btCollisionWorld::RayResultCallback& callback)
        : from_(from), to_(to), object_(object), callback_(callback) {}

    // Only for shapes that allBoxes accepted, since whatever is not a box is cast to a compound
    // unchecked. `child` starts at -1 and is fixed at the first level: a box that is child 0 of a
    // compound that is itself child 2 is reported as 2.
    void test(const btCollisionShape& shape, const btTransform& pose, int child) {
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            auto& box = static_cast<const btBoxShape&>(shape);
            btScalar fraction;
            btVector3 normal;
            // Strictly nearer, so of two boxes hit at the same fraction the first one tested is
            // kept.
            if (rayHitsBox(from_, to_, pose, box.getHalfExtentsWithMargin(), fraction, normal) &&
                fraction < callback_.m_closestHitFraction)
                report(fraction, normal, child);
            return;
        }
        auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            test(*compound.getChildShape(i), pose * compound.getChildTransform(i), child < 0 ? i : child);
    }

private:
    void report(btScalar fraction, const btVector3& normal, int child) {
        // Lives on the stack for this one call, so a callback that wants the part afterwards must
        // copy it. A plain box passes null instead.
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        btCollisionWorld::LocalRayResult result(&object_, child < 0 ? nullptr : &info, normal, fraction);
        callback_.addSingleResult(result, true);
    }

    const btVector3& from_;
    const btVector3& to_;
    const btCollisionObject& object_;
    btCollisionWorld::RayResultCallback& callback_;
};

}  // namespace

RayCandidates::RayCandidates(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback)
    : from_(from), to_(to), callback_(callback) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
        // An axis the ray does not move along would divide by zero, so a huge value takes the
        // place of the inverse.
        m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // The direction has unit length, so this is the ray's length: (0,0,0) to (3,4,0) gives
    // (0.6,0.8,0) and 5.
    m_lambda_max = dir.dot(to - from);
    // 10 cm: the slab test's rounding at a thousand metres from the origin is a fraction of a
    // millimetre.
    const btVector3 pad(0.1f, 0.1f, 0.1f);
    // Sorted per axis because a ray may run backwards: x from 5 to 2 gives 1.9 to 5.1 once padded.
    aroundMin_ = from;
    aroundMin_.setMin(to);
    aroundMax_ = from;
    aroundMax_.setMax(to);
    aroundMin_ -= pad;
    aroundMax_ += pad;
}

bool RayCandidates::process(const btBroadphaseProxy* proxy) {
    // At fraction 0 no hit can be nearer, so the object is not tested.
    if (callback_.m_closestHitFraction == btScalar(0)) return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!callback_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
    hitObject(*object, callback_);
    return true;
}

// The callback is a parameter, not the member, so that one ray can be tried on several objects
// with a fresh callback for each.
void RayCandidates::hitObject(const btCollisionObject& object, btCollisionWorld::RayResultCallback& callback) const {
    const btCollisionShape& shape = *object.getCollisionShape();
    if (allBoxes(shape)) {
        BoxHits(from_, to_, object, callback).test(shape, object.getWorldTransform(), -1);
    } else {
        btTransform fromPose(btMatrix3x3::getIdentity(), from_), toPose(btMatrix3x3::getIdentity(), to_);
        btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(&object),
                                        object.getCollisionShape(), object.getWorldTransform(), callback);
    }
}

bool walkReachesFirst(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    auto& first = static_cast<const btDbvtProxy&>(a);
    auto& second = static_cast<const btDbvtProxy&>(b);
    // The broadphase marks proxies in its resting set with this stage. When only one of the two
    // rests, the moving one comes first.
    bool firstResting = first.stage == btDbvtBroadphase::STAGECOUNT;
    bool secondResting = second.stage == btDbvtBroadphase::STAGECOUNT;
    if (firstResting != secondResting) return secondResting;
    auto upwards = [](const btDbvtNode* node) {
        std::vector<const btDbvtNode*> nodes;
        for (; node; node = node->parent) nodes.push_back(node);
        return nodes;
    };
    // Both lists run from leaf to root, so they are compared from the back. The leaves must be
    // different ones of the same tree, or no parting point exists. With {a, n, root} and {b, n,
    // root}, i and j go from 3 to 2, and the answer is whether a is n's second child.
    std::vector<const btDbvtNode*> up = upwards(first.leaf), otherUp = upwards(second.leaf);
    size_t i = up.size(), j = otherUp.size();
    while (i > 1 && j > 1 && up[i - 2] == otherUp[j - 2]) {
        --i;
        --j;
    }
    // up[i - 1] is the deepest node above both; the walk takes its second child first.
    return up[i - 1]->childs[1] == up[i - 2];
}

// Clips the ray against the three pairs of faces in the box's own frame. `fraction` and `normal`
// are written only when it returns true.
bool rayHitsBox(const btVector3& from, const btVector3& to, const btTransform& pose, const btVector3& half,
                btScalar& fraction, btVector3& normal) {
    btVector3 start = pose.invXform(from);
    // Left unnormalized, so the face distances below come out directly as fractions of the
    // segment.
    btVector3 along = pose.invXform(to) - start;
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int enterAxis = -1;
    btScalar enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(along[i]) < btScalar(1e-12)) {  // parallel to this pair of faces
            if (std::abs(start[i]) > half[i]) return false;
            continue;
        }
        btScalar inv = btScalar(1) / along[i];
        btScalar near = (-half[i] - start[i]) * inv, far = (half[i] - start[i]) * inv;
        btScalar sign = -1;  // entering through the face on the negative side
        // With half 1, start 5 and along -10, near is 0.6 and far 0.4; swapped, the ray enters at
        // 0.4 through the positive face.
        if (near > far) {
            std::swap(near, far);
            sign = 1;
        }
        // The ray is inside only once it has passed the last of its entries and before the first
        // of its exits. The axis of that last entry gives the face that was hit.
        if (near > enter) {
            enter = near;
            enterAxis = i;
            enterSign = sign;
        }
        leave = std::min(leave, far);
    }
    // A ray that starts inside (or on) the box does not hit it, as with Bullet's convex cast.
    if (enterAxis < 0 || enter > leave || enter <= 0 || enter > 1) return false;
    btVector3 local(0, 0, 0);
    local[enterAxis] = enterSign;
    fraction = enter;
    // A normal is a direction, so it takes the pose's rotation without its translation.
    normal = pose.getBasis() * local;
    return true;
}

void closestRayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& callback) {
    // The walk uses the inverse direction, signs and length worked out here, so both calls must be
    // given the same ends.
    RayCandidates candidates(from, to, callback);
    world.getBroadphase()->rayTest(from, to, candidates);
}

}  // namespace straddle
