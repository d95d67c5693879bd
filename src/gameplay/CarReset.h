#pragma once
// The "reset car" action: a car stuck against something, or on its side, goes back to the place
// where it last passed a checkpoint (where it started, before the first), upright, facing the
// way it drove then, and lowered; the clock loses `penaltySeconds`. One log line says so. The
// key, the controller button and the pause dialog's RESET CAR button all call ResetCar.

#include "platform/component.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class VehicleController;

class CarReset : public Component {
    STRADDLE_COMPONENT(CarReset)
    Key key = Key::R;
    PadButton padButton = PadButton::Y;
    float penaltySeconds = 5;  ///< taken off the countdown at each reset

    void onUpdate() override;
    /// Puts the current car back at its last passed point; from the pause dialog it resumes first.
    void ResetCar();

private:
    void rememberPlaces();
    void remember(VehicleController& car);
    bool lowerAfterReset(GameObject& car);
    VehicleController* lastCar_ = nullptr;
    int lastCheckpoint_ = -1;
    Vec3 position_{};
    float yaw_ = 0;
    int point_ = 0;  ///< checkpoints the remembered place was taken at
};

}  // namespace straddle
