/*
 * Turns three input axes into a vehicle's steering, throttle, brake and handbrake values at each
 * physics step, overwriting whatever those inputs held before.
 */
#include <algorithm>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/vehicle.h"

namespace straddle {

STRADDLE_REGISTER(StandardInput) {
    type.field("target", &StandardInput::target);
    type.field("steerAxis", &StandardInput::steerAxis);
    type.field("throttleAxis", &StandardInput::throttleAxis);
    type.field("handbrakeAxis", &StandardInput::handbrakeAxis);
}

void StandardInput::onEnable() {
    if (!target) target = gameObject().getComponent<VehicleController>();
}

void StandardInput::onPhysicsStep() {
    if (!target) return;
    float steer = Input::axis(steerAxis);
    float pedal = Input::axis(throttleAxis);
    float speed = target->speed();
    // One pedal for both ways: pushing against the motion brakes first, then drives.
    float throttle = pedal, brake = 0;
    // With the pedal at -1 and speed 5 this gives throttle 0 and brake 1; once speed has dropped
    // to 0.5 the same pedal becomes throttle -1 and drives backwards.
    if ((pedal > 0.05f && speed < -0.5f) || (pedal < -0.05f && speed > 0.5f)) {
        throttle = 0;
        brake = std::abs(pedal);
    }
    target->steerInput = steer;
    target->throttleInput = throttle;
    target->brakeInput = brake;
    target->handbrakeInput = std::clamp(Input::axis(handbrakeAxis), 0.0f, 1.0f);
}

}  // namespace straddle
