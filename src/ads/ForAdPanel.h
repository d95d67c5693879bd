#pragma once
// A button that takes the medium-rectangle banners off the screen.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class ForAdPanel : public Component {
    STRADDLE_COMPONENT(ForAdPanel)
    void HideBigBannerAD();
};

}  // namespace straddle
