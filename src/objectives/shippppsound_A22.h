#pragma once
// The ship's horn: sounds every ten seconds of game time while the ship is shown.

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class shippppsound_A22 : public Component {
    STRADDLE_COMPONENT(shippppsound_A22)
    AudioClip sound1;

    void onStart() override;

private:
    Sequence horn();
};

}  // namespace straddle
