/*
 * Forwards the gameplay side's requests to the scene's vehicle manager, and the hold and release
 * of the controls to the mobile inputs. The manager is looked up by tag on every call, so no
 * pointer to it is kept between calls.
 */
#include "gameplay/VehicleManagerLink.h"

#include <string>

#include "car/Vechiclemmobileinputs.h"
#include "car/VehicleManager.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/vehicle.h"

namespace straddle::vehicle_manager {

namespace {
VehicleManager& manager() {
    GameObject& holder = need(Find::byTag("VManager"), "object tagged VManager");
    return need(holder.getComponent<VehicleManager>(), "VehicleManager on the VManager object");
}
}  // namespace

void selectonvehicle() { manager().selectonvehicle(); }
void selectoffvehicle() { manager().selectoffvehicle(); }
void SelectVehicle(int index) { manager().SelectVehicle(index); }
void holdControls() { Vechiclemmobileinputs::holdControls(); }
void releaseControls() { Vechiclemmobileinputs::releaseControls(); }

void setEntry(int n, GameObject& car) {
    VehicleManager& m = manager();
    auto slot = static_cast<size_t>(n);
    // Growing fills the gap with null: slot 5 in a list of 3 makes it 6 long, with slots 3 and 4
    // empty. n must not be negative, as the cast would make it a huge index.
    if (m.vehicles.size() <= slot) m.vehicles.resize(slot + 1, nullptr);
    if (m.ourvehicles.size() <= slot) m.ourvehicles.resize(slot + 1, nullptr);
    // A car without a controller fails here, before either list's slot is written, so the two stay
    // paired.
    m.vehicles[slot] = &need(car.getComponent<VehicleController>(), ("VehicleController on " + car.name()).c_str());
    m.ourvehicles[slot] = &car;
}

}  // namespace straddle::vehicle_manager
