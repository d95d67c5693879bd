#pragma once
// Spins its object about the vertical axis, so a bay marker catches the eye.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class ParkingArrowMove_A22 : public Component {
    STRADDLE_COMPONENT(ParkingArrowMove_A22)
    /// Degrees per second.
    float speedUp = 0;

    /// Turns by speedUp × this frame's game time.
    void move();
    void onUpdate() override;
};

}  // namespace straddle
