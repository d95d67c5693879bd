/*
 * Decides which vehicle of the level receives input, telemetry and the camera. Other code asks for
 * a car by changing the selected-player setting, which ActivateOtherVehicle polls every frame;
 * keys step through the vehicles by way of SelectVehicle. Both routes end in DisableVehicle and
 * EnableVehicle, which share SetupVehicleComponents. One index addresses both ourvehicles, the car
 * objects, and vehicles, their controllers, so the two lists must keep the same order.
 */
#include "car/VehicleManager.h"

#include <string>

#include "car/Vechiclemmobileinputs.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "platform/vehicle.h"

namespace straddle {

STRADDLE_REGISTER(VehicleManager) {
    type.field("vehicles", &VehicleManager::vehicles);
    type.field("ourvehicles", &VehicleManager::ourvehicles);
    type.field("defaultVehicle", &VehicleManager::defaultVehicle);
    type.field("playmode", &VehicleManager::playmode);
    type.field("previousVehicleKey", &VehicleManager::previousVehicleKey);
    type.field("nextVehicleKey", &VehicleManager::nextVehicleKey);
    type.field("alternateNextVehicleKey", &VehicleManager::alternateNextVehicleKey);
    type.field("cameraController", &VehicleManager::cameraController);
    type.field("overrideVehicleComponents", &VehicleManager::overrideVehicleComponents);
    type.field("m_currentVehicleIdx", &VehicleManager::m_currentVehicleIdx);
    type.field("m_currentVehicle", &VehicleManager::m_currentVehicle);
    type.field("m_commonInput", &VehicleManager::m_commonInput);
    type.field("m_commonInputkey", &VehicleManager::m_commonInputkey);
    type.field("m_commonTelemetry", &VehicleManager::m_commonTelemetry);
    type.operation("ActivateOtherVehicle", &VehicleManager::ActivateOtherVehicle);
    type.operation("SelectVehicle", &VehicleManager::SelectVehicle);
    type.operation("SelectNextVehicle", &VehicleManager::SelectNextVehicle);
    type.operation("SelectPreviousVehicle", &VehicleManager::SelectPreviousVehicle);
    type.operation("getnextvechicle", &VehicleManager::getnextvechicle);
    type.operation("getprevechicle", &VehicleManager::getprevechicle);
    type.operation("selectonvehicle", &VehicleManager::selectonvehicle);
    type.operation("selectoffvehicle", &VehicleManager::selectoffvehicle);
}

namespace {

void setEnabledIfPresent(Component* c, bool enabled) {
    if (c) c->setEnabled(enabled);
}

// A missing car or a car without a rigid body is passed over silently.
void setKinematicIfPresent(GameObject* car, bool kinematic) {
    if (!car) return;
    if (RigidBody* body = car->getComponent<RigidBody>()) body->setKinematic(kinematic);
}

/// One pair of the rule: the vehicle's own component V and the manager's common one C.
template <class T> void setupPair(T* own, T* common, VehicleController& vehicle, bool enabled, bool override) {
    // The common component stays enabled even while a vehicle is being switched off; only its
    // target is cleared. The target is written after enable() because Vechiclemmobileinputs fills
    // an empty target in its onEnable, and the later write replaces that.
    auto driveWithCommon = [&] {
        common->enable();
        common->target = enabled ? &vehicle : nullptr;
    };
    // With both present, exactly one is left running at most: override hands the vehicle to the
    // common component, otherwise the vehicle's own follows `enabled` and the common one is off.
    // With only one present, that one is used whatever override says.
    if (own && common) {
        if (override) {
            own->disable();
            driveWithCommon();
        } else {
            own->setEnabled(enabled);
            common->disable();
        }
    } else if (own) {
        own->setEnabled(enabled);
    } else if (common) {
        driveWithCommon();
    }
}

}  // namespace

// ---- start-up and every frame ----

void VehicleManager::onEnable() { takeCommonComponents(); }

void VehicleManager::onStart() {
    // Both settings start equal, so ActivateOtherVehicle sees no pending switch until the
    // selection changes.
    Settings::setInt(kPreviousPlayer, 0);
    Settings::setInt(kSelectedPlayer, 0);
    defaultVehicle = 0;
    disableOtherModeInput();
    // Every vehicle is first put in the disabled, braked state, so that SelectVehicle below leaves
    // just one in control.
    for (VehicleController* v : vehicles) DisableVehicle(v);
    for (size_t i = 0; i < ourvehicles.size(); ++i)
        if (ourvehicles[i] && static_cast<int>(i) != defaultVehicle) ourvehicles[i]->hide();
    SelectVehicle(defaultVehicle);
}

void VehicleManager::onUpdate() {
    // Polled before the early return, because a changed setting comes without any key event.
    ActivateOtherVehicle();
    if (!Input::anyDownOrUp()) return;
    bool debug = App::debugKeys();
    if (Input::keyDown(debug ? kKitPreviousKey : previousVehicleKey)) SelectPreviousVehicle();
    if (Input::keyDown(debug ? kKitNextKey : nextVehicleKey) ||
        Input::keyDown(debug ? kKitAlternateNextKey : alternateNextVehicleKey))
        SelectNextVehicle();
}

void VehicleManager::takeCommonComponents() {
    // Only the input member of the current play mode is filled, and SetupVehicleComponents reads
    // that same one.
    if (playmode == VehiclePlayMode::input) m_commonInputkey = gameObject().getComponent<StandardInput>();
    else m_commonInput = gameObject().getComponent<Vechiclemmobileinputs>();
    m_commonTelemetry = gameObject().getComponent<VehicleTelemetry>();
}

void VehicleManager::disableOtherModeInput() {
    // Affects the manager's own object only; the input components on the cars are handled by
    // SetupVehicleComponents and ActivateOtherVehicle.
    if (playmode == VehiclePlayMode::input) setEnabledIfPresent(gameObject().getComponent<Vechiclemmobileinputs>(), false);
    else setEnabledIfPresent(gameObject().getComponent<StandardInput>(), false);
}

// ---- hand-over ----

void VehicleManager::ActivateOtherVehicle() {
    // Taken before the setting is overwritten, since the car left behind is looked up with this
    // value further down.
    int prev = previousPlayer_.get();
    int sel = selectedPlayer_.get();
    if (sel > kMaxSwitchIndex || sel == prev) return;
    // Stored before the car is checked, so a selection that names no car is reported once and not
    // on every frame: next time sel equals prev.
    Settings::setInt(kPreviousPlayer, sel);
    if (!carAt(sel)) {
        // A level without that car: the current car keeps control rather than leaving none.
        Log::error("SelectedPlayer " + std::to_string(sel) + " names no car of the vehicle manager");
        return;
    }
    takeCommonComponents();
    Log::info("defaultitempnum" + std::to_string(Settings::getInt(kSelectedPlayer, 0)));
    defaultVehicle = sel;
    Log::info("defaulti" + std::to_string(defaultVehicle));
    disableOtherModeInput();
    for (VehicleController* v : vehicles) DisableVehicle(v);
    carAt(defaultVehicle)->show();
    // All vehicles were disabled just above, so clearing this spares SelectVehicle from disabling
    // the old one again.
    m_currentVehicle = nullptr;
    // Runs before SelectVehicle, so the old car's inputs are off by the time the new one takes
    // over. The old car is not hidden.
    if (GameObject* parked = carAt(prev)) {
        // The car left behind stays under physics but takes no input.
        setEnabledIfPresent(parked->getComponent<StandardInput>(), false);
        setEnabledIfPresent(parked->getComponent<Vechiclemmobileinputs>(), false);
        setKinematicIfPresent(parked, false);
    }
    SelectVehicle(defaultVehicle);
    GameObject* next = carAt(sel);
    setEnabledIfPresent(next->getComponent<StandardInput>(), true);
    setEnabledIfPresent(next->getComponent<Vechiclemmobileinputs>(), true);
    setKinematicIfPresent(next, false);
}

GameObject* VehicleManager::carAt(int index) const {
    // A negative index, one past the end and an empty slot all give null, which callers read as
    // "no such car".
    if (index < 0 || index >= static_cast<int>(ourvehicles.size())) return nullptr;
    return ourvehicles[static_cast<size_t>(index)];
}

// ---- selection ----

void VehicleManager::SelectVehicle(int vehicleIdx) {
    // An index past the end changes nothing, and the current vehicle keeps control. A negative one
    // deselects: the old vehicle is disabled, none takes over and the stored index becomes -1,
    // even for -5.
    if (vehicleIdx >= static_cast<int>(vehicles.size())) return;
    if (m_currentVehicle) {
        DisableVehicle(m_currentVehicle);
        m_currentVehicle = nullptr;
    }
    if (vehicleIdx >= 0) {
        m_currentVehicle = vehicles[static_cast<size_t>(vehicleIdx)];
        // The slot may be null; EnableVehicle ignores it, and the index is still recorded.
        EnableVehicle(m_currentVehicle);
    }
    m_currentVehicleIdx = vehicleIdx < 0 ? -1 : vehicleIdx;
}

void VehicleManager::SelectNextVehicle() {
    int count = static_cast<int>(vehicles.size());
    if (count == 0) {
        SelectVehicle(-1);
        return;
    }
    // Wraps at the end: with three vehicles, 2 goes to 0. After a deselection the index is -1, so
    // the first vehicle comes next.
    int next = m_currentVehicleIdx + 1;
    SelectVehicle(next >= count ? 0 : next);
}

void VehicleManager::SelectPreviousVehicle() {
    int count = static_cast<int>(vehicles.size());
    if (count == 0) return;
    // With three vehicles, 0 goes to 2, and so does -1, the state with none selected.
    int previous = m_currentVehicleIdx - 1;
    SelectVehicle(previous < 0 ? count - 1 : previous);
}

void VehicleManager::selectonvehicle() { setDefaultCarKinematic(false); }
void VehicleManager::selectoffvehicle() { setDefaultCarKinematic(true); }

// Works on defaultVehicle, which ActivateOtherVehicle sets; stepping with the next and previous
// keys does not change it.
void VehicleManager::setDefaultCarKinematic(bool kinematic) { setKinematicIfPresent(carAt(defaultVehicle), kinematic); }

// ---- one vehicle's components ----

void VehicleManager::DisableVehicle(VehicleController* vehicle) {
    if (!vehicle) return;
    // The components are switched first and the pedals set afterwards. Full brake then holds the
    // car, as an input component without a target or switched off no longer overwrites it.
    SetupVehicleComponents(vehicle, false);
    vehicle->throttleInput = 0;
    vehicle->brakeInput = 1;
}

void VehicleManager::EnableVehicle(VehicleController* vehicle) {
    if (!vehicle) return;
    // The brake set by DisableVehicle is not released here; in the touch mode the input component
    // overwrites it at its next physics step.
    SetupVehicleComponents(vehicle, true);
    if (cameraController) aimCamera(*vehicle);
}

void VehicleManager::aimCamera(VehicleController& vehicle) {
    CameraController& camera = *cameraController;
    GameObject& car = vehicle.gameObject();
    if (VehicleViewConfig* view = car.getComponent<VehicleViewConfig>()) {
        // A car without its own look-at point is followed by its origin. The one viewDistance
        // serves both the follow and the orbit distance.
        camera.target = view->lookAtPoint ? view->lookAtPoint : &car;
        camera.fixedPositionTarget = view->driverViewPoint;
        camera.followDistance = view->viewDistance;
        camera.followHeight = view->viewHeight;
        camera.followRotationDamping = view->viewDamping;
        camera.orbitDistance = view->viewDistance;
        camera.orbitMinDistance = view->viewMinDistance;
        camera.orbitMinVerticalAngle = view->viewMinHeight;
    } else {
        // Only the target changes here, so distances, heights and the fixed position target stay
        // as the previous car left them.
        camera.target = &car;
    }
    // Called last, once the new target and any new distances are in place.
    camera.resetSmoothFollow();
}

void VehicleManager::SetupVehicleComponents(VehicleController* vehicle, bool enabled) {
    if (!vehicle) return;
    GameObject& car = vehicle->gameObject();
    // Only the input kind of the current play mode is paired; telemetry is paired in either mode.
    if (playmode == VehiclePlayMode::input)
        setupPair(car.getComponent<StandardInput>(), m_commonInputkey, *vehicle, enabled, overrideVehicleComponents);
    else
        setupPair(car.getComponent<Vechiclemmobileinputs>(), m_commonInput, *vehicle, enabled,
                  overrideVehicleComponents);
    setupPair(car.getComponent<VehicleTelemetry>(), m_commonTelemetry, *vehicle, enabled, overrideVehicleComponents);
    // The repair key follows the selection, so a vehicle that has been disabled does not keep it.
    if (VehicleDamage* damage = car.getComponent<VehicleDamage>()) damage->enableRepairKey = enabled;
}

}  // namespace straddle
