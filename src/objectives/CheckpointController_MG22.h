#pragma once
// The checkpoint route: of its checkpoints only the next one is shown, and the guidance arrow
// (the object tagged "arrow") points at it. Each pass reveals the next; a restart begins again
// at the first.

#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "state/run.h"

namespace straddle {

class CheckpointController_MG22 : public Component {
    STRADDLE_COMPONENT(CheckpointController_MG22)
    /// The route in driving order; at least one.
    std::vector<GameObject*> checkpoints;
    /// Played on this object's audio source at each pass.
    AudioClip checkpointsound;
    /// The checkpoint currently shown as the target.
    int i = 0;

    /// Checkpoints passed since the route was (re)started. Process-wide (state/run.h).
    static inline int& currentcheckpoint = run::checkpointsPassed;

    void onStart() override;

    /// Restarts the route half a second of game time from now.
    void start3();
    /// Restarts the route from its first checkpoint.
    void Start2();
    /// Moves the route on by one checkpoint.
    void updatecheckpoint();

private:
    GameObject& checkpoint(int index) const;
    void showFirst();
    void pointArrowAt(int index, bool enableArrow);
    void playSound();
};

}  // namespace straddle
