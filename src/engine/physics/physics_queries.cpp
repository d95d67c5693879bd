// Questions about the world: the first solid thing along a ray, the clearance a viewer has
// towards a point, and what a small sphere overlaps. The camera keeps itself out of solid things
// with its clearance ray; tests ask the overlap to prove that it did.
#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/physics/ray_query.h"
#include "platform/object.h"

namespace straddle {

class PhysicsWorld::RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction < m_closestHitFraction)
            childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int childIndex = -1;
};

bool PhysicsWorld::hitFrom(const RayCallback& cb, float reach, RaycastHit& hit) const {
    if (!cb.hasHit()) return false;
    Collider* c = colliderOf(cb.m_collisionObject, cb.childIndex);
    if (!c) return false;
    hit.collider = c;
    hit.object = &c->gameObject();
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * reach;
    return true;
}

namespace {

/// Hears one object's hits alone: its nearest, whatever the other objects hold, kept whole so
/// that it can be told to the real callback afterwards. A closest-hit callback ends as the last
/// hit it heard left it, and in the walk the last it hears is the nearest object's nearest hit.
struct NearestOfOne : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        normal = r.m_hitNormalLocal;
        inWorldSpace = normalInWorldSpace;
        hasPart = r.m_localShapeInfo != nullptr;
        if (hasPart) part = *r.m_localShapeInfo;
        return m_closestHitFraction = r.m_hitFraction;
    }
    void tell(btCollisionWorld::RayResultCallback& callback) {
        btCollisionWorld::LocalRayResult nearest(m_collisionObject, hasPart ? &part : nullptr, normal,
                                                 m_closestHitFraction);
        callback.addSingleResult(nearest, inWorldSpace);
    }
    btVector3 normal{0, 0, 0};
    btCollisionWorld::LocalShapeInfo part{};
    bool hasPart = false, inWorldSpace = true;
};

bool isWithin(const GameObject* o, const GameObject* root) {
    for (; o && root; o = o->parent())
        if (o == root) return true;
    return false;
}

const GameObject* objectOf(const btCollisionObject& object) {
    auto* owner = static_cast<const PhysicsOwner*>(object.getUserPointer());
    if (!owner) return nullptr;
    if (owner->kind == PhysicsOwner::Kind::Collider)
        return &static_cast<const Collider::Native*>(owner)->collider->gameObject();
    return &static_cast<const RigidBody::Native*>(owner)->component->gameObject();
}

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float reach, RaycastHit& hit,
                           const GameObject* lookThrough) {
    hit = {};
    Vec3 dir = direction.normalized();
    if (dir.length() < 0.5f || !(reach > 0)) return false;
    flushForQuery();
    btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    RayCallback cb(from, to);
    closestNearbyRayTest(from, to, cb, lookThrough);
    return hitFrom(cb, reach, hit);
}

void PhysicsWorld::closestNearbyRayTest(const btVector3& from, const btVector3& to,
                                        btCollisionWorld::RayResultCallback& callback,
                                        const GameObject* lookThrough) {
    RayCandidates rays(from, to, callback);
    // The broadphase's walk keeps, of its objects, the first it comes to at the nearest fraction.
    // Here each object it would come to is tried alone, and the nearest (of a tie, the walk's
    // first) is then told to the callback: an object's own nearest hit does not depend on what
    // came before.
    const btBroadphaseProxy* nearest = nullptr;
    btScalar nearestFraction = 1;
    NearestOfOne nearestHit;
    auto consider = [&](const btCollisionObject& object) {
        const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        if (!rays.reaches(*proxy) || !callback.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return;
        // A body's colliders all lie under its object, so a body within is passed through whole.
        if (lookThrough && isWithin(objectOf(object), lookThrough)) return;
        NearestOfOne alone;
        rays.hitObject(object, alone);
        if (!alone.hasHit()) return;
        btScalar fraction = alone.m_closestHitFraction;
        if (!nearest || fraction < nearestFraction ||
            (fraction == nearestFraction && walkReachesFirst(*proxy, *nearest))) {
            nearest = proxy;
            nearestFraction = fraction;
            nearestHit = alone;
        }
    };
    for (RigidBody::Native* b : bodies_) consider(*b->rigid);
    for (const btCollisionObject* s : staticsNear(from, to).objects()) consider(*s);
    if (nearest) nearestHit.tell(callback);
}

const NearbyStatics& PhysicsWorld::staticsNear(const btVector3& from, const btVector3& to) {
    for (NearbyStatics& n : nearby_)
        if (n.covers(from, to, staticsGeneration_)) return n;
    // None holds: the oldest gathering makes way.
    NearbyStatics& n = nearby_[nextNearby_];
    nextNearby_ = (nextNearby_ + 1) % std::size(nearby_);
    n.gatherAround(from, to, staticsGeneration_);
    for (Collider::Native* c : standalone_)
        if (c->role == ColliderRole::Static) n.offer(*c->object);
    return n;
}

namespace {

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    explicit OverlapCallback(PhysicsWorld& world) : world_(world) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->hasContactResponse() && ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int index) override {
        if (point.getDistance() >= 0) return 0;  // touching the surface is not being inside
        // A compound reports its top-level part index; a plain shape reports -1.
        const btCollisionObjectWrapper* top = other;
        while (top->m_parent) top = top->m_parent;
        int child = top->getCollisionShape()->isCompound() ? (other->m_parent ? other->m_index : index) : -1;
        Collider* c = world_.colliderOf(top->getCollisionObject(), child);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    std::vector<Collider*> found;

private:
    PhysicsWorld& world_;
};

}  // namespace

std::vector<Collider*> PhysicsWorld::solidsAt(Vec3 centre, float radius) {
    flushForQuery();
    btSphereShape sphere(std::max(radius, 0.001f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform at;
    at.setIdentity();
    at.setOrigin(btVector3(centre.x, centre.y, centre.z));
    probe.setWorldTransform(at);
    OverlapCallback cb(*this);
    dynamics_->contactTest(&probe, cb);
    return cb.found;
}

namespace Physics {
float clearDistance(Vec3 from, Vec3 to, const GameObject* lookThrough, float gap) {
    Vec3 way = to - from;
    float reach = way.length();
    if (reach < 1e-4f) return reach;
    Vec3 dir = way * (1.0f / reach);
    PhysicsWorld* world = PhysicsWorld::existing();
    if (!world) return reach;
    RaycastHit hit;
    if (!world->raycast(from, dir, reach, hit, lookThrough)) return reach;
    return std::max(hit.distance - gap, 0.0f);
}

std::vector<Collider*> solidsAt(Vec3 centre, float radius) {
    PhysicsWorld* w = PhysicsWorld::existing();
    return w ? w->solidsAt(centre, radius) : std::vector<Collider*>{};
}
}  // namespace Physics

}  // namespace straddle
