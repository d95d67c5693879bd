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

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float reach, RaycastHit& hit) {
    hit = {};
    Vec3 dir = direction.normalized();
    if (dir.length() < 0.5f || !(reach > 0)) return false;
    flushForQuery();
    btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    RayCallback cb(from, to);
    closestRayTest(*dynamics_, from, to, cb);
    return hitFrom(cb, reach, hit);
}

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

bool PhysicsWorld::clearanceRaycast(Vec3 origin, Vec3 direction, float reach, RaycastHit& hit) {
    hit = {};
    Vec3 dir = direction.normalized();
    if (dir.length() < 0.5f || !(reach > 0)) return false;
    flushForQuery();
    btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    RayCallback cb(from, to);
    RayCandidates rays(from, to, cb);
    const std::vector<const btCollisionObject*>& statics = staticsNear(from, to).objects();
    // The objects the broadphase's walk would come to, in its order of sets: the moving set
    // before the resting one (where bodies asleep go too), so that of two hits at the very same
    // fraction across the sets the same one is kept.
    restingReached_.clear();
    auto test = [&](const btCollisionObject& object) {
        const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        if (!rays.reaches(*proxy)) return;
        if (static_cast<const btDbvtProxy*>(proxy)->stage == btDbvtBroadphase::STAGECOUNT)
            restingReached_.push_back(proxy);
        else
            rays.process(proxy);
    };
    for (RigidBody::Native* b : bodies_) test(*b->rigid);
    for (const btCollisionObject* s : statics) test(*s);
    for (const btBroadphaseProxy* proxy : restingReached_) rays.process(proxy);
    return hitFrom(cb, reach, hit);
}

const NearbyStatics& PhysicsWorld::staticsNear(const btVector3& from, const btVector3& to) {
    // Most often the same as last time; else the other, else the other is gathered anew.
    if (nearby_[lastNearby_].covers(from, to, staticsGeneration_)) return nearby_[lastNearby_];
    lastNearby_ ^= 1;
    NearbyStatics& n = nearby_[lastNearby_];
    if (n.covers(from, to, staticsGeneration_)) return n;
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

namespace {
bool isWithin(const GameObject* o, const GameObject* root) {
    for (; o && root; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

namespace Physics {
float clearDistance(Vec3 from, Vec3 to, const GameObject* lookThrough, float gap) {
    Vec3 way = to - from;
    float reach = way.length();
    if (reach < 1e-4f) return reach;
    Vec3 dir = way * (1.0f / reach);
    PhysicsWorld* world = PhysicsWorld::existing();
    if (!world) return reach;
    float travelled = 0;
    RaycastHit hit;
    for (int tries = 0; tries < 8 && travelled < reach; ++tries) {
        if (!world->clearanceRaycast(from + dir * travelled, dir, reach - travelled, hit)) return reach;
        if (!isWithin(hit.object, lookThrough)) return std::max(travelled + hit.distance - gap, 0.0f);
        travelled += hit.distance + 0.01f;
    }
    return reach;
}

std::vector<Collider*> solidsAt(Vec3 centre, float radius) {
    PhysicsWorld* w = PhysicsWorld::existing();
    return w ? w->solidsAt(centre, radius) : std::vector<Collider*>{};
}
}  // namespace Physics

}  // namespace straddle
