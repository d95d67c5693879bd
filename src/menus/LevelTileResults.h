#pragma once
// The level screen's tiles show what the player has won: the stars and the best time of each
// finished level, and a tick on it. They are read from our own saved keys (state/keys.h).

#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class LevelTileResults : public Component {
    STRADDLE_COMPONENT(LevelTileResults)
    /// One entry per level, by level number.
    std::vector<UIText*> stars, bestTimes;
    std::vector<GameObject*> ticks;

    void onStart() override;
};

}  // namespace straddle
