#pragma once
// On the mini-ad's picture: its close button shows only while the picture is there.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class MiniAd_Hide : public Component {
    STRADDLE_COMPONENT(MiniAd_Hide)
    GameObject* closebtn = nullptr;
    GameObject* MiniADPanell = nullptr;

    void onCreate() override { showCloseWithPicture(); }
    void onUpdate() override { showCloseWithPicture(); }
    void HideMiniAd();

private:
    void showCloseWithPicture();
};

}  // namespace straddle
