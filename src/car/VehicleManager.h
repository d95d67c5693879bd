#pragma once
// The selector over the vehicle kit: which of the level's player cars is under control, the
// hand-over to the next car when the saved "SelectedPlayer" moves on, and freezing or releasing
// the current car for the pause, result and parking screens. Input reaches the selected car
// through the kit's standard input (play mode `input`) or the touch input adapter (`touch`).
// Other behaviours reach it on the object tagged "VManager".

#include <vector>

#include "platform/component.h"
#include "platform/field.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/settings.h"

namespace straddle {

class CameraController;
class StandardInput;
class VehicleController;
class VehicleTelemetry;
class Vechiclemmobileinputs;

enum class VehiclePlayMode { input = 0, touch = 1 };

template <> struct FieldTraits<VehiclePlayMode> {
    static bool read(const FieldValue& v, FieldContext&, VehiclePlayMode& out) {
        return enumRead(v, out, {{"input", VehiclePlayMode::input}, {"touch", VehiclePlayMode::touch}});
    }
    static FieldValue write(VehiclePlayMode m) {
        return enumWrite(m, {{"input", VehiclePlayMode::input}, {"touch", VehiclePlayMode::touch}});
    }
};

class VehicleManager : public Component {
    STRADDLE_COMPONENT(VehicleManager)
    /// At most this many cars (indices 0 .. 2) take part in hand-overs.
    static constexpr int kMaxSwitchIndex = 2;

    std::vector<VehicleController*> vehicles;  ///< slot i belongs to ourvehicles slot i
    std::vector<GameObject*> ourvehicles;      ///< the player's car objects
    int defaultVehicle = 0;                    ///< selected at start and after each hand-over
    VehiclePlayMode playmode = VehiclePlayMode::touch;
    /// Switch keys: debug keys (Tab hands control to a car the level still hides). The scenes
    /// set none; --debug-keys restores these kit defaults.
    static constexpr Key kKitPreviousKey = Key::PageUp, kKitNextKey = Key::PageDown, kKitAlternateNextKey = Key::Tab;
    Key previousVehicleKey = kKitPreviousKey;
    Key nextVehicleKey = kKitNextKey;
    Key alternateNextVehicleKey = kKitAlternateNextKey;
    CameraController* cameraController = nullptr;
    /// The manager's common input and telemetry drive the selected car instead of its own.
    bool overrideVehicleComponents = true;
    int m_currentVehicleIdx = -1;  ///< -1: none
    VehicleController* m_currentVehicle = nullptr;
    Vechiclemmobileinputs* m_commonInput = nullptr;  ///< touch mode, from the manager's object
    StandardInput* m_commonInputkey = nullptr;       ///< input mode, from the manager's object
    VehicleTelemetry* m_commonTelemetry = nullptr;

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;

    /// Completes a hand-over when the saved "SelectedPlayer" differs from "PreviousPlayer".
    void ActivateOtherVehicle();
    /// Selects vehicles[vehicleIdx]; -1 selects none, an index past the list does nothing.
    void SelectVehicle(int vehicleIdx);
    void SelectNextVehicle();
    void SelectPreviousVehicle();
    void getnextvechicle() { SelectNextVehicle(); }
    void getprevechicle() { SelectPreviousVehicle(); }
    /// The car at defaultVehicle under physics again / frozen where it is (kinematic).
    void selectonvehicle();
    void selectoffvehicle();

    void EnableVehicle(VehicleController* vehicle);
    void DisableVehicle(VehicleController* vehicle);
    void SetupVehicleComponents(VehicleController* vehicle, bool enabled);

private:
    static constexpr const char* kPreviousPlayer = "PreviousPlayer";
    static constexpr const char* kSelectedPlayer = "SelectedPlayer";
    /// Read every frame for the hand-over; looked up again only after a settings write.
    Settings::IntReader previousPlayer_{kPreviousPlayer, 0};
    Settings::IntReader selectedPlayer_{kSelectedPlayer, 0};

    void takeCommonComponents();
    void disableOtherModeInput();
    void aimCamera(VehicleController& vehicle);
    GameObject* carAt(int index) const;
    void setDefaultCarKinematic(bool kinematic);
};

}  // namespace straddle
