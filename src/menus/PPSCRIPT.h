#pragma once
// The privacy-policy consent panel: game time stands still from the moment it appears until
// the player agrees. The consent is not remembered; every scene with the panel asks again.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class PPSCRIPT : public Component {
    STRADDLE_COMPONENT(PPSCRIPT)
    void onStart() override;

    void AGREE();
    void PrivacyPolicy();
};

}  // namespace straddle
