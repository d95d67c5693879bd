#pragma once
// A self-contained starter: keeps the player's car frozen and the controls hidden until
// startGame(), then releases the car, swaps the cameras and lets an opponent appear for a minute.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class StartGameMission_A22 : public Component {
    STRADDLE_COMPONENT(StartGameMission_A22)
    GameObject* dialogMission = nullptr;
    GameObject* Controlls = nullptr;
    /// Carries a rigid body.
    GameObject* carPlayer = nullptr;
    /// Driving camera.
    GameObject* MainCamera1 = nullptr;
    /// Camera used before the start.
    GameObject* MainCamerA2 = nullptr;
    GameObject* EnemyCar = nullptr;

    void onStart() override;
    void startGame();

private:
    Sequence showOpponent();
    Sequence hideOpponent();
};

}  // namespace straddle
