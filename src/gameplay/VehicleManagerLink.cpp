#include "gameplay/VehicleManagerLink.h"

#include <string>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/vehicle.h"

#if __has_include("car/VehicleManager.h")
#include "car/VehicleManager.h"
#define STRADDLE_HAS_VEHICLE_MANAGER 1
#endif

namespace straddle::vehicle_manager {

namespace {
GameObject& holder() { return need(Find::byTag("VManager"), "object tagged VManager"); }
}  // namespace

#ifdef STRADDLE_HAS_VEHICLE_MANAGER

static VehicleManager& manager() {
    return need(holder().getComponent<VehicleManager>(), "VehicleManager on the VManager object");
}
void selectonvehicle() { manager().selectonvehicle(); }
void selectoffvehicle() { manager().selectoffvehicle(); }
void SelectVehicle(int index) { manager().SelectVehicle(index); }
void setEntry(int n, GameObject& car) {
    VehicleManager& m = manager();
    auto slot = static_cast<size_t>(n);
    if (m.vehicles.size() <= slot) m.vehicles.resize(slot + 1, nullptr);
    if (m.ourvehicles.size() <= slot) m.ourvehicles.resize(slot + 1, nullptr);
    m.vehicles[slot] = &need(car.getComponent<VehicleController>(), ("VehicleController on " + car.name()).c_str());
    m.ourvehicles[slot] = &car;
}

#else  // until the vehicle manager's header lands: its operations through the registry

static void run(const char* operation, OpArg arg = {}) {
    Component& m = need(holder().getComponent("VehicleManager"), "VehicleManager on the VManager object");
    const OperationInfo* op = m.type().operation(operation);
    need(op, operation).call(m, arg);
}
void selectonvehicle() { run("selectonvehicle"); }
void selectoffvehicle() { run("selectoffvehicle"); }
void SelectVehicle(int index) {
    OpArg arg;
    arg.kind = ArgKind::Int;
    arg.i = index;
    run("SelectVehicle", arg);
}
void setEntry(int, GameObject&) { throw SceneError("the vehicle manager's lists are not reachable in this build"); }

#endif

}  // namespace straddle::vehicle_manager
