/*
 * Each update turns the driven car's speed and throttle into a pitch, load and level for the
 * engine voice. Gearbox::step picks the gear first, then eases rpm and load towards targets that
 * depend on it. The box carries its state between frames and starts afresh when driving resumes.
 */
#include "car/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "car/VehicleManager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "state/run.h"

namespace straddle {

STRADDLE_REGISTER(EngineSound) {
    type.field("manager", &EngineSound::manager);
    type.field("idleLevel", &EngineSound::idleLevel);
    type.field("fullLevel", &EngineSound::fullLevel);
}

void Gearbox::step(float speed, float pedal, float dt) {
    float v = std::abs(speed);
    float throttle = std::min(std::abs(pedal), 1.0f);
    sinceShift += dt;
    auto roadRpm = [&](int g) { return v * rpmPerMetrePerSecond[static_cast<size_t>(g - 1)]; };
    // At most one change per step. First gear gives way above 5200 / 620 = 8.4 m/s, where second
    // turns at about 3190 rpm, well clear of the 2200 that would shift back down.
    if (gear < 5 && roadRpm(gear) > shiftUpRpm) { ++gear; sinceShift = 0; }
    else if (gear > 1 && roadRpm(gear) < shiftDownRpm && roadRpm(gear - 1) < shiftUpRpm * 0.9f) { --gear; sinceShift = 0; }
    // In first gear, from rest, the clutch slips: the pedal alone lifts the revs.
    float slip = gear == 1 ? idleRpm + throttle * 2600 * std::max(0.0f, 1 - v / 4) : 0;
    float wanted = std::clamp(std::max({idleRpm, roadRpm(gear), slip}), idleRpm, redlineRpm);
    // The clamp stops a frame longer than 1/8 s from overshooting the target.
    rpm += (wanted - rpm) * std::clamp(revsResponse * dt, 0.0f, 1.0f);
    bool shifting = sinceShift < shiftSeconds;
    float wantedLoad = shifting ? 0.1f : throttle;
    load += (wantedLoad - load) * std::clamp(10 * dt, 0.0f, 1.0f);
}

void EngineSound::onUpdate() {
    VehicleManager* vm = vehicleManager_.of(manager);
    VehicleController* car = vm ? vm->m_currentVehicle : nullptr;
    // Heard only in play: not behind the mission dialog, a pause or a result.
    bool driving = car && Time::scale() > 0 && !run::notInPlay;
    if (!driving) {
        // Silence is sent once, on the change from running to not running.
        if (running_) Audio::setEngineTone(0, 0, 0);
        running_ = false;
        return;
    }
    if (!running_) box_ = Gearbox{};
    running_ = true;
    box_.step(car->speed(), car->throttleInput, Time::delta());
    float level = idleLevel + (fullLevel - idleLevel) * (0.6f * box_.load + 0.4f * box_.rpm / box_.redlineRpm);
    Audio::setEngineTone(box_.rpm / 30, box_.load, level);  // four cylinders: two firings a turn
}

void EngineSound::onDisable() {
    running_ = false;
    Audio::setEngineTone(0, 0, 0);
}

}  // namespace straddle
