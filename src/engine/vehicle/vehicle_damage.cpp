/*
 * Builds up collision harm in one damage value that is capped at 1, and calls repair from the
 * update when the key option is on.
 */
#include <algorithm>

#include "platform/input.h"
#include "platform/vehicle.h"

namespace straddle {

STRADDLE_REGISTER(VehicleDamage) {
    type.field("enableRepairKey", &VehicleDamage::enableRepairKey);
    type.field("repairKey", &VehicleDamage::repairKey);
    type.field("damage", &VehicleDamage::damage);
    type.field("minImpactSpeed", &VehicleDamage::minImpactSpeed);
    type.field("damagePerSpeed", &VehicleDamage::damagePerSpeed);
    type.operation("repair", &VehicleDamage::repair);
}

void VehicleDamage::onUpdate() {
    if (enableRepairKey && Input::keyDown(repairKey)) repair();
}

void VehicleDamage::onCollisionEnter(const Collision& c) {
    // With a minimum of 5 and 0.05 per unit, an impact at 12 adds 0.35; one at 5 or slower adds
    // nothing.
    float harm = (c.relativeSpeed - minImpactSpeed) * damagePerSpeed;
    if (harm > 0) damage = std::min(1.0f, damage + harm);
}

}  // namespace straddle
