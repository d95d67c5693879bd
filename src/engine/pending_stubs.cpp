// Placeholders that keep the build linking until the physics, vehicle and animation
// implementations land; each section is deleted by the file that replaces it.
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace straddle {

// ---- physics (replaced by the Bullet layer) ----
struct RigidBody::Native { Vec3 velocity, angular; };
STRADDLE_REGISTER(RigidBody) {
    type.property("mass", &RigidBody::mass, &RigidBody::setMass);
    type.property("isKinematic", &RigidBody::kinematic, &RigidBody::setKinematic);
    type.property("constraints", &RigidBody::constraints, &RigidBody::setConstraints);
    type.field("drag", &RigidBody::drag);
    type.field("angularDrag", &RigidBody::angularDrag);
    type.field("useGravity", &RigidBody::useGravity);
    type.field("centerOfMass", &RigidBody::centerOfMass);
}
RigidBody::~RigidBody() { delete native_; }
void RigidBody::setMass(float kg) { mass_ = kg; }
void RigidBody::setKinematic(bool k) { kinematic_ = k; }
void RigidBody::setConstraints(int m) { constraints_ = m; }
Vec3 RigidBody::velocity() const { return native_ ? native_->velocity : Vec3{}; }
void RigidBody::setVelocity(Vec3 v) { if (!native_) native_ = new Native; native_->velocity = v; }
Vec3 RigidBody::angularVelocity() const { return native_ ? native_->angular : Vec3{}; }
void RigidBody::setAngularVelocity(Vec3 v) { if (!native_) native_ = new Native; native_->angular = v; }
void RigidBody::addForce(Vec3) {}
void RigidBody::teleport(Vec3 p, Quat r) { transform().setPosition(p); transform().setRotation(r); setVelocity({}); }
void RigidBody::onCreate() {}
void RigidBody::onEnable() {}
void RigidBody::onDisable() {}
Collider::~Collider() {}
void Collider::setTrigger(bool t) { trigger_ = t; }
RigidBody* Collider::attachedBody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* b = o->getComponent<RigidBody>()) return b;
    return nullptr;
}
void Collider::onEnable() {}
void Collider::onDisable() {}
void Collider::onCreate() {}
void Collider::shapeChanged() {}
template <class T> static void colliderFields(TypeBuilder<T>& type) {
    type.property("isTrigger", &Collider::trigger, &Collider::setTrigger);
    type.field("center", &Collider::center);
}
STRADDLE_REGISTER(BoxCollider) { colliderFields(type); type.field("size", &BoxCollider::size); }
STRADDLE_REGISTER(SphereCollider) { colliderFields(type); type.field("radius", &SphereCollider::radius); }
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
namespace Physics {
bool raycast(Vec3, Vec3, float, RaycastHit&) { return false; }
Vec3 gravity() { return {0, -9.81f, 0}; }
void setGravity(Vec3) {}
}  // namespace Physics

// ---- vehicle kit (replaced by the vehicle layer) ----
struct VehicleController::Native {};
STRADDLE_REGISTER(Wheel) {
    type.field("radius", &Wheel::radius);
    type.field("width", &Wheel::width);
    type.field("steer", &Wheel::steer);
    type.field("drive", &Wheel::drive);
    type.field("handbrake", &Wheel::handbrake);
    type.field("suspensionRest", &Wheel::suspensionRest);
}
STRADDLE_REGISTER(VehicleController) {
    type.field("kind", &VehicleController::kind);
    type.field("maxSteerAngle", &VehicleController::maxSteerAngle);
    type.field("motorForce", &VehicleController::motorForce);
    type.field("brakeForce", &VehicleController::brakeForce);
    type.field("maxSpeed", &VehicleController::maxSpeed);
    type.operation("resetVehicle", &VehicleController::resetVehicle);
}
VehicleController::~VehicleController() {}
float VehicleController::speed() const { return 0; }
void VehicleController::resetVehicle() {}
int VehicleController::gear() const { return 0; }
int VehicleController::wheelsOnGround() const { return 0; }
RigidBody* VehicleController::body() const { return gameObject().getComponent<RigidBody>(); }
void VehicleController::onCreate() {}
void VehicleController::onPhysicsStep() {}
void VehicleController::onDisable() {}
STRADDLE_REGISTER(StandardInput) { type.field("target", &StandardInput::target); }
void StandardInput::onEnable() {}
void StandardInput::onPhysicsStep() {}
STRADDLE_REGISTER(VehicleTelemetry) { type.field("target", &VehicleTelemetry::target); }
void VehicleTelemetry::onEnable() {}
void VehicleTelemetry::onUpdate() {}
STRADDLE_REGISTER(VehicleDamage) { type.field("enableRepairKey", &VehicleDamage::enableRepairKey); }
void VehicleDamage::onUpdate() {}
void VehicleDamage::onCollisionEnter(const Collision&) {}
STRADDLE_REGISTER(VehicleViewConfig) {
    type.field("lookAtPoint", &VehicleViewConfig::lookAtPoint);
    type.field("driverViewPoint", &VehicleViewConfig::driverViewPoint);
}
STRADDLE_REGISTER(CameraController) {
    type.field("mode", &CameraController::mode);
    type.field("target", &CameraController::target);
    type.field("followDistance", &CameraController::followDistance);
    type.field("followHeight", &CameraController::followHeight);
}
void CameraController::resetSmoothFollow() { snapNext_ = true; }
void CameraController::onLateUpdate() {}

// ---- animation (replaced by the animation components) ----
STRADDLE_REGISTER(Animator) {
    type.field("keys", &Animator::keys);
    type.field("loop", &Animator::loop);
    type.field("speed", &Animator::speed);
}
bool Animator::finished() const { return false; }
void Animator::onEnable() {}
void Animator::onUpdate() {}
STRADDLE_REGISTER(PositionTween) {
    type.field("from", &PositionTween::from);
    type.field("to", &PositionTween::to);
    type.field("duration", &PositionTween::duration);
}
void PositionTween::onEnable() {}
void PositionTween::onUpdate() {}

}  // namespace straddle
