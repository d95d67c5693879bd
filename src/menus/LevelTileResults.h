#pragma once
// The level screen's tiles show what the player has won: the stars and the best time of each
// finished level, and a tick on it. They are read from our own saved keys (state/keys.h).
// After a win the level that PLAY NEXT starts carries a "NEXT" badge and the button names it.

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
    /// One "NEXT" badge per level; the PLAY NEXT button's text.
    std::vector<GameObject*> nextBadges;
    UIText* playNextText = nullptr;

    void onStart() override;

    /// The level PLAY NEXT starts when it follows a won level; -1 when none does (nothing won
    /// yet, or the level before it is not won).
    static int nextAfterWin(int unlockCounter, int starsOfPrevious);

private:
    void markNext();
};

}  // namespace straddle
