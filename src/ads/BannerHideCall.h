#pragma once
// On a panel: closing it takes the small top banners off the screen.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class BannerHideCall : public Component {
    STRADDLE_COMPONENT(BannerHideCall)
    void onDisable() override;
};

}  // namespace straddle
