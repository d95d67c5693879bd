#pragma once
// The touch input adapter: every physics step it turns the steering and pedal controls' values
// into the steering, throttle, brake and handbrake inputs of its target car. With
// `continuousForwardAndReverse` one pedal both drives and brakes: pushing against the direction
// the car rolls brakes first.

#include <string>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/registry.h"

namespace straddle {

class VehicleController;

class Vechiclemmobileinputs : public Component {
    STRADDLE_COMPONENT(Vechiclemmobileinputs)
    VehicleController* target = nullptr;  ///< the car it drives; its own object's when unset
    bool continuousForwardAndReverse = true;
    std::string handbrakeAxis = "Jump";   ///< named input axis, clamped to 0..1
    static constexpr Key kKitResetKey = Key::Return;
    /// Puts the car back on its wheels. A debug key: the scenes set none, --debug-keys restores
    /// the kit's own.
    Key resetVehicleKey = kKitResetKey;
    bool m_doReset = false;  ///< reset asked for; done at the next physics step
    /// While true the player's controls reach no car (the mission has not started): the car
    /// gets what a pedal at rest gives. Each gameplay scene holds them from its creation.
    static inline bool controlsHeld = false;
    static void holdControls() { controlsHeld = true; }
    static void releaseControls() { controlsHeld = false; }

    struct Pedals {
        float throttle = 0;
        float brake = 0;
    };
    /// Throttle and brake from the pedal value and the car's signed speed (m/s, forward positive).
    static Pedals forwardAndReverse(float pedal, float speed);

    void onEnable() override;
    void onUpdate() override;
    void onPhysicsStep() override;
};

}  // namespace straddle
