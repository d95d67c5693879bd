#pragma once
// A turntable: turns its object about its own vertical axis at 50 degrees per second of game
// time, so it stands still while the game is frozen.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class RotateCam_A22 : public Component {
    STRADDLE_COMPONENT(RotateCam_A22)
    void onUpdate() override;
};

}  // namespace straddle
