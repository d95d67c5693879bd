// Placeholders that keep the build linking until the physics and vehicle
// implementations land; each section is deleted by the file that replaces it.
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace straddle {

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

}  // namespace straddle
