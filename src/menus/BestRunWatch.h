#pragma once
// Watching a level's best run again: from the success dialog (this level's) and from the level
// screen, where WATCH RUNS lays a WATCH button over each tile that has a kept run. The run
// plays as it was driven, nothing it wins is saved, and the level screen follows.

#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class BestRunWatch : public Component {
    STRADDLE_COMPONENT(BestRunWatch)
    /// One per level, by level number, over its tile (may be empty: the success dialog).
    std::vector<GameObject*> overlays;
    /// Turns the overlays on and off; shown only when some level has a kept run (may be unset).
    GameObject* toggle = nullptr;
    UIText* toggleLabel = nullptr;
    /// Shown only when the level played has a kept run (the success dialog's button; may be unset).
    GameObject* thisLevelButton = nullptr;

    void onStart() override;
    void onEnable() override;
    /// Plays the kept best run of `level`.
    void watch(int level);
    /// Plays the kept best run of the level last played.
    void watchThisLevel();
    void toggleOverlays();

private:
    void showOverlays(bool on);
    bool overlaysOn_ = false;
};

}  // namespace straddle
