// Questions about the world that are not ray casts: what a small sphere overlaps. The camera
// keeps itself out of solid things with ray casts; tests ask this to prove that it did.
#include <algorithm>

#include "engine/physics/physics_world.h"
#include "platform/object.h"

namespace straddle {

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
    flush();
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
    float travelled = 0;
    RaycastHit hit;
    for (int tries = 0; tries < 8 && travelled < reach; ++tries) {
        if (!raycast(from + dir * travelled, dir, reach - travelled, hit)) return reach;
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
