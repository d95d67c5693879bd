/*
 * Starts, stops and mixes two engine loops from the state of the vehicle manager's current
 * vehicle. Each frame decides whether the engine should be heard, then eases a mix value towards
 * the load and derives both volumes from it.
 */
#include "car/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "car/VehicleManager.h"
#include "gameplay/missionstart_A22.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace straddle {

STRADDLE_REGISTER(EngineSound) {
    type.field("idle", &EngineSound::idle);
    type.field("revving", &EngineSound::revving);
    type.field("manager", &EngineSound::manager);
    type.field("idleVolume", &EngineSound::idleVolume);
    type.field("revVolume", &EngineSound::revVolume);
    type.field("topSpeed", &EngineSound::topSpeed);
    type.field("response", &EngineSound::response);
}

float EngineSound::load(float pedal, float speed) const {
    // The sign is dropped, so reversing sounds like driving forward. With topSpeed 20, full pedal
    // at 10 m/s gives 0.6 + 0.4 x 0.5 = 0.8; the floor of 0.1 avoids a division by zero.
    float fromPedal = std::min(std::abs(pedal), 1.0f);
    float fromSpeed = std::clamp(std::abs(speed) / std::max(topSpeed, 0.1f), 0.0f, 1.0f);
    return std::clamp(0.6f * fromPedal + 0.4f * fromSpeed, 0.0f, 1.0f);
}

void EngineSound::onUpdate() {
    VehicleManager* vm = vehicleManager_.of(manager);
    VehicleController* car = vm ? vm->m_currentVehicle : nullptr;
    // Heard only in play: not behind the mission dialog, a pause or a result.
    bool driving = car && Time::scale() > 0 && !missionstart_A22::again;
    // Play and stop are called on a change only, not every frame.
    if (driving != running_) {
        running_ = driving;
        for (AudioSource* s : {idle, revving})
            if (s) driving ? s->play() : s->stop();
    }
    if (!driving) return;
    float wanted = load(car->throttleInput, car->speed());
    // The clamp keeps a long frame from overshooting: 6 x 0.5 s would be 3, but the mix just lands
    // on the target.
    mix_ += (wanted - mix_) * std::clamp(response * Time::delta(), 0.0f, 1.0f);
    if (idle) idle->setVolume(idleVolume * (1 - 0.6f * mix_));
    if (revving) revving->setVolume(revVolume * mix_);
}

void EngineSound::onDisable() {
    // Cleared so that the next update after re-enabling starts the loops again.
    running_ = false;
    for (AudioSource* s : {idle, revving})
        if (s) s->stop();
}

}  // namespace straddle
