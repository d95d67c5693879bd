#pragma once
// One checkpoint of the route: the car's base passing through it moves the route on and, where
// the level has one, reveals a parking point.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace straddle {

class Checkpointt_MG22 : public Component {
    STRADDLE_COMPONENT(Checkpointt_MG22)
    /// Carries the route's CheckpointController_MG22.
    GameObject* ChckpointHandler = nullptr;
    /// Shown when this checkpoint is passed; may be unset.
    GameObject* prkingpoint = nullptr;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace straddle
