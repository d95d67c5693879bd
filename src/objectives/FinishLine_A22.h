#pragma once
// Sounds its clip whenever a body runs into it.

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class FinishLine_A22 : public Component {
    STRADDLE_COMPONENT(FinishLine_A22)
    AudioClip clip;

    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace straddle
