#pragma once
// The engine heard from the vehicle in play: an idle loop and a revving loop, crossfaded by the
// pedal and the speed, so pressing the gas is heard at once and a fast car sounds fast. It
// listens to the vehicle manager's current vehicle and falls silent when none is driven.

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class VehicleManager;

class EngineSound : public Component {
    STRADDLE_COMPONENT(EngineSound)
    AudioSource *idle = nullptr, *revving = nullptr;
    /// Carries the vehicle manager.
    GameObject* manager = nullptr;
    float idleVolume = 0.35f, revVolume = 0.6f;
    float topSpeed = 20;        ///< m/s at which the revving loop is at full volume
    float response = 6;         ///< per second: how fast the mix follows the pedal

    void onUpdate() override;
    void onDisable() override;

    /// 0 (idle) .. 1 (flat out) for a pedal of -1..1 and a speed in m/s.
    float load(float pedal, float speed) const;

private:
    FirstComponent<VehicleManager> vehicleManager_;
    float mix_ = 0;
    bool running_ = false;
};

}  // namespace straddle
