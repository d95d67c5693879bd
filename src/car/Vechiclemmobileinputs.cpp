#include "car/Vechiclemmobileinputs.h"

#include <algorithm>

#include "car/Controlshorizontal.h"
#include "car/Controlsvertical.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/vehicle.h"

namespace straddle {

STRADDLE_REGISTER(Vechiclemmobileinputs) {
    type.field("target", &Vechiclemmobileinputs::target);
    type.field("continuousForwardAndReverse", &Vechiclemmobileinputs::continuousForwardAndReverse);
    type.field("handbrakeAxis", &Vechiclemmobileinputs::handbrakeAxis);
    type.field("resetVehicleKey", &Vechiclemmobileinputs::resetVehicleKey);
    type.field("m_doReset", &Vechiclemmobileinputs::m_doReset);
}

namespace {
constexpr float kDeadZone = 0.1f;  // pedal value and m/s treated as "nothing" and "standing"
}

Vechiclemmobileinputs::Pedals Vechiclemmobileinputs::forwardAndReverse(float pedal, float speed) {
    if (pedal < -kDeadZone) return {pedal, 0};   // reverse
    if (speed > kDeadZone) return {pedal, 0};    // rolling forward
    if (pedal <= kDeadZone) return {0, 0};       // pedal at rest, car nearly still
    if (speed >= -kDeadZone) return {pedal, 0};  // pulling away
    return {0, pedal};                           // forward pedal while rolling backwards: brake
}

void Vechiclemmobileinputs::onEnable() {
    if (!target) target = gameObject().getComponent<VehicleController>();
}

void Vechiclemmobileinputs::onUpdate() {
    Key reset = App::debugKeys() ? kKitResetKey : resetVehicleKey;
    // The press is latched because a frame may pass without a physics step; onPhysicsStep clears
    // it after the reset.
    if (target && Input::keyDown(reset)) m_doReset = true;
}

void Vechiclemmobileinputs::onPhysicsStep() {
    if (!target) return;
    // Before the start a held key, trigger or thumb must not roll the car into a bay.
    float steer = controlsHeld ? 0.0f : Controlshorizontal::SteeringEular;
    float pedal = controlsHeld ? 0.0f : Controlsvertical::SteeringEular;
    float handbrake = std::clamp(Input::axis(handbrakeAxis), 0.0f, 1.0f);
    Pedals out = continuousForwardAndReverse ? forwardAndReverse(pedal, target->speed()) : Pedals{pedal, 0};
    target->steerInput = steer;
    target->throttleInput = out.throttle;
    target->brakeInput = out.brake;
    target->handbrakeInput = handbrake;
    if (m_doReset) {
        target->resetVehicle();
        m_doReset = false;
    }
}

}  // namespace straddle
