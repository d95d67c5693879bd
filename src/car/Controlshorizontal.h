#pragma once
// The on-screen steering control (left and right). Its class-wide SteeringEular is the
// steering value that the touch input adapter passes on unclamped.

#include "car/ControlHalves.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class Controlshorizontal : public Component, public ControlHalves {
    STRADDLE_COMPONENT(Controlshorizontal)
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
