#pragma once
// On a panel: opening it shows the bottom-left medium rectangle and an interstitial; closing it
// hides both bottom medium rectangles.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class large_Banner_Right : public Component {
    STRADDLE_COMPONENT(large_Banner_Right)
    void onEnable() override;
    void onDisable() override;
    void Off_btn() {}
};

}  // namespace straddle
