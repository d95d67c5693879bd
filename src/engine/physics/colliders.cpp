/*
 * Describes the collider shapes to the type registry and passes collider changes on to the physics
 * world. Enabling looks the world up, while later changes, disabling and destruction go through
 * native_ and do nothing while it is null. The Physics functions at the end are thin wrappers with
 * an answer ready for when no world exists.
 */
#include "engine/physics/physics_world.h"
#include "platform/object.h"

namespace straddle {

namespace {
// Shared by all four shapes. isTrigger is a property, so setting it runs setTrigger and the world
// hears of it.
template <class T> void colliderFields(TypeBuilder<T>& type) {
    type.property("isTrigger", &Collider::trigger, &Collider::setTrigger);
    type.field("center", &Collider::center);
    type.field("wheelSurface", &Collider::wheelSurface);
}
}  // namespace

STRADDLE_REGISTER(BoxCollider) {
    colliderFields(type);
    type.field("size", &BoxCollider::size);
}

STRADDLE_REGISTER(SphereCollider) {
    colliderFields(type);
    type.field("radius", &SphereCollider::radius);
}

STRADDLE_REGISTER(CapsuleCollider) {
    colliderFields(type);
    type.field("radius", &CapsuleCollider::radius);
    type.field("height", &CapsuleCollider::height);
    type.field("direction", &CapsuleCollider::direction);
}

STRADDLE_REGISTER(MeshCollider) {
    colliderFields(type);
    type.field("mesh", &MeshCollider::mesh);
    type.field("size", &MeshCollider::size);
}

Collider::~Collider() {
    if (native_) native_->world->colliderDestroyed(*this);
}

void Collider::setTrigger(bool trigger) {
    // An unchanged value returns early and spares the world an update.
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    shapeChanged();
}

// The nearest body wins, starting with the collider's own object; null when no ancestor has one.
RigidBody* Collider::attachedBody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* b = o->getComponent<RigidBody>()) return b;
    return nullptr;
}

void Collider::onCreate() {}

void Collider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::get()) w->colliderChanged(*this, true);
}

void Collider::onDisable() {
    if (native_) native_->world->colliderChanged(*this, false);
}

void Collider::shapeChanged() {
    if (native_) native_->world->colliderChanged(*this, false);
}

namespace Physics {

bool raycast(Vec3 origin, Vec3 direction, float reach, RaycastHit& hit) {
    // Cleared first, so a miss or an absent world leaves no result from an earlier ray.
    hit = {};
    PhysicsWorld* w = PhysicsWorld::existing();
    return w && w->raycast(origin, direction, reach, hit);
}

Vec3 gravity() {
    PhysicsWorld* w = PhysicsWorld::existing();
    return w ? fromBt(w->dynamics().getGravity()) : Vec3{0, -9.81f, 0};
}

void setGravity(Vec3 g) {
    if (PhysicsWorld* w = PhysicsWorld::get()) w->setGravity(g);
}

}  // namespace Physics

}  // namespace straddle
