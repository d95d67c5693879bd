#pragma once
// A loading spinner: fills a circular image over `time` seconds of game time, then starts over.

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class SpinnerScript : public Component {
    STRADDLE_COMPONENT(SpinnerScript)
    UIImage* circularSilder = nullptr;
    float time = 1.0f;  ///< seconds for one full turn

    void onStart() override;
    void onUpdate() override;
};

}  // namespace straddle
