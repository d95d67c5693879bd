/*
 * Connects the engine's body object to its Bullet counterpart. The setters here keep their value
 * in the object and tell the world only once a native body exists, while velocities live in Bullet
 * and read as zero before then. Velocity writes and forces ask the world for the native, so they
 * also work on a body that had none yet, and do nothing when there is no world.
 */
#include "engine/physics/physics_world.h"
#include "platform/object.h"

namespace straddle {

STRADDLE_REGISTER(RigidBody) {
    type.property("mass", &RigidBody::mass, &RigidBody::setMass);
    type.property("isKinematic", &RigidBody::kinematic, &RigidBody::setKinematic);
    type.property("constraints", &RigidBody::constraints, &RigidBody::setConstraints);
    type.field("drag", &RigidBody::drag);
    type.field("angularDrag", &RigidBody::angularDrag);
    type.field("useGravity", &RigidBody::useGravity);
    type.field("centerOfMass", &RigidBody::centerOfMass);
}

RigidBody::~RigidBody() {
    if (native_) native_->world->bodyDestroyed(*this);
}

void RigidBody::setMass(float kg) {
    // Bullet takes zero mass to mean a static body, so the value is held at 0.001 or above; NaN
    // fails the comparison and becomes 0.001 too.
    mass_ = kg > 0.001f ? kg : 0.001f;
    massSet_ = true;
    if (native_) native_->world->bodySettingsChanged(*this);
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (native_) native_->world->bodySettingsChanged(*this);
}

void RigidBody::setConstraints(int mask) {
    constraints_ = mask & kFreezeAll;
    if (native_) native_->world->bodySettingsChanged(*this);
}

Vec3 RigidBody::velocity() const { return native_ ? fromBt(native_->rigid->getLinearVelocity()) : Vec3{}; }

void RigidBody::setVelocity(Vec3 v) {
    PhysicsWorld* w = native_ ? native_->world : PhysicsWorld::get();
    if (!w || kinematic_) return;
    btRigidBody& r = *w->native(*this).rigid;
    // The factor masks frozen axes: (3, 5, 2) with factor (1, 0, 1) becomes (3, 0, 2). Bullet does
    // not wake a sleeping body on a velocity write, hence activate.
    r.setLinearVelocity(toBt(v) * r.getLinearFactor());
    r.activate(true);
}

Vec3 RigidBody::angularVelocity() const { return native_ ? fromBt(native_->rigid->getAngularVelocity()) : Vec3{}; }

void RigidBody::setAngularVelocity(Vec3 v) {
    PhysicsWorld* w = native_ ? native_->world : PhysicsWorld::get();
    if (!w || kinematic_) return;
    btRigidBody& r = *w->native(*this).rigid;
    r.setAngularVelocity(toBt(v) * r.getAngularFactor());
    r.activate(true);
}

void RigidBody::addForce(Vec3 newtons) {
    PhysicsWorld* w = native_ ? native_->world : PhysicsWorld::get();
    if (!w) return;
    // Adds to what is pending: 10 N and then 5 N along one axis before the world uses them count
    // as 15 N.
    w->native(*this).force += toBt(newtons);
}

void RigidBody::teleport(Vec3 position, Quat rotation) {
    if (PhysicsWorld* w = native_ ? native_->world : PhysicsWorld::get()) {
        w->teleport(*this, position, rotation);
        return;
    }
    transform().setRotation(rotation);
    transform().setPosition(position);
}

void RigidBody::onCreate() {}

void RigidBody::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::get()) w->bodyWoke(*this);
}

void RigidBody::onDisable() {
    if (native_) native_->world->bodySlept(*this);
}

}  // namespace straddle
