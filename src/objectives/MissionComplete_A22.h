#pragma once
// A goal volume: when the object named "ShowTire" enters it, the mission is won a moment later.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace straddle {

class MissionComplete_A22 : public Component {
    STRADDLE_COMPONENT(MissionComplete_A22)
    /// Carries the panels controller that shows the success dialog.
    GameObject* MainCamera = nullptr;

    void onTriggerEnter(Collider& other) override;

private:
    Sequence showMissionComplete();
};

}  // namespace straddle
