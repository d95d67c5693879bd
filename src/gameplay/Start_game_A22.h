#pragma once
// Ends the opening as the gameplay scene starts: gives the view to the driving camera, switches
// the game's own follow camera off, shows the mission dialog and removes itself.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class Start_game_A22 : public Component {
    STRADDLE_COMPONENT(Start_game_A22)
    GameObject* dialogmission = nullptr;
    /// The opening's skip button.
    GameObject* animationstopbt = nullptr;

    void onStart() override;
    /// Also bound to the skip button.
    void stopstartanim();
};

}  // namespace straddle
