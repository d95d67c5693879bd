#pragma once
// The on-screen pedal control (forward and reverse). Its class-wide SteeringEular is the
// pedal value that the touch input adapter turns into throttle and brake.
// Other behaviours press and release it from code too (the parking animation drives the car
// forward through it).

#include "car/ControlHalves.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class Controlsvertical : public Component, public ControlHalves {
    STRADDLE_COMPONENT(Controlsvertical)
    /// The published value, about -1 .. 1; lives for the whole run, set to 0 when a control starts.
    static inline float SteeringEular = 0;

    void OnBtnRightPress();
    void OnBtnLeftPress();
    void OnBtnRightRelease();
    void OnBtnLeftRelease();

    void onStart() override;
    void onUpdate() override;
};

}  // namespace straddle
