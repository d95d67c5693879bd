#pragma once
// The engine heard from the vehicle in play: revs that follow the road speed through a
// five-speed box (they climb in each gear, drop at each change up and rise again at each
// change down), a throttle that opens the sound and lets the revs run up when the wheels
// cannot follow, and a short lift of the load at each change. It drives the sound device's
// synthesised engine voice (Audio::setEngineTone) and falls silent when no vehicle is driven.

#include <array>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class VehicleManager;

/// The revs of a car's engine by speed and pedal; pure, so that tests can drive it.
struct Gearbox {
    float idleRpm = 850, shiftUpRpm = 5200, shiftDownRpm = 2200, redlineRpm = 6200;
    /// rpm per m/s of road speed in each gear (reverse uses the first).
    std::array<float, 5> rpmPerMetrePerSecond{620, 380, 265, 200, 160};
    float shiftSeconds = 0.18f;  ///< the load is lifted this long at a change
    float revsResponse = 8;      ///< per second: how fast the revs follow

    int gear = 1;  ///< 1..5
    float rpm = 850;
    float load = 0;
    float sinceShift = 1;

    /// Advances by `dt` seconds at `speed` m/s (either way) with the pedal at -1..1.
    void step(float speed, float pedal, float dt);
};

class EngineSound : public Component {
    STRADDLE_COMPONENT(EngineSound)
    /// Carries the vehicle manager.
    GameObject* manager = nullptr;
    float idleLevel = 0.35f, fullLevel = 0.7f;  ///< the voice's level at idle and flat out

    void onUpdate() override;
    void onDisable() override;

    const Gearbox& gearbox() const { return box_; }

private:
    FirstComponent<VehicleManager> vehicleManager_;
    Gearbox box_;
    bool running_ = false;
};

}  // namespace straddle
