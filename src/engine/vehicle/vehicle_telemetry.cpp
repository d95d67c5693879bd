/*
 * Copies speed, gear and ground contact from a vehicle controller each update, zeroing all three
 * without a target; enabling looks for one on the same object if none is set.
 */
#include "platform/object.h"
#include "platform/vehicle.h"

namespace straddle {

STRADDLE_REGISTER(VehicleTelemetry) {
    type.field("target", &VehicleTelemetry::target);
    type.field("show", &VehicleTelemetry::show);
    type.field("speedKmh", &VehicleTelemetry::speedKmh);
    type.field("gear", &VehicleTelemetry::gear);
    type.field("wheelsOnGround", &VehicleTelemetry::wheelsOnGround);
}

void VehicleTelemetry::onEnable() {
    if (!target) target = gameObject().getComponent<VehicleController>();
}

void VehicleTelemetry::onUpdate() {
    if (!target) {
        speedKmh = 0;
        gear = 0;
        wheelsOnGround = 0;
        return;
    }
    // Metres per second to km/h: 10 becomes 36.
    speedKmh = target->speed() * 3.6f;
    gear = target->gear();
    wheelsOnGround = target->wheelsOnGround();
}

}  // namespace straddle
