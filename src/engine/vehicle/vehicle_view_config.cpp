/*
 * Binds seven view settings to field names spelled like their members; registering is all it does,
 * with no computing, clamping or defaults of its own.
 */
#include "platform/vehicle.h"

namespace straddle {

STRADDLE_REGISTER(VehicleViewConfig) {
    type.field("lookAtPoint", &VehicleViewConfig::lookAtPoint);
    type.field("driverViewPoint", &VehicleViewConfig::driverViewPoint);
    type.field("viewDistance", &VehicleViewConfig::viewDistance);
    type.field("viewHeight", &VehicleViewConfig::viewHeight);
    type.field("viewDamping", &VehicleViewConfig::viewDamping);
    type.field("viewMinDistance", &VehicleViewConfig::viewMinDistance);
    type.field("viewMinHeight", &VehicleViewConfig::viewMinHeight);
}

}  // namespace straddle
