#pragma once
// The level table of the gameplay scene as data: for each level number, the steps the mission
// controller carries out, in order. creationSteps() run when the scene is created (the truck and
// ship levels only), missionSteps() when the mission starts. Each row reads like the designers'
// table: environment, shows and hides, vehicle list, placements, velocity reset, countdown.

#include <span>

#include "gameplay/missionstart_A22.h"

namespace straddle {

struct LevelStep {
    enum class Op {
        Log,            ///< text: the log line
        Show,           ///< object
        Hide,           ///< object
        HideTheCars,    ///< car2, car1, car3, car4 and Dummytruck, in that order
        VehicleEntry,   ///< number: slot of the vehicle manager's lists; object: the car
        SelectVehicle,  ///< number: index passed to the vehicle manager
        CameraTarget,   ///< object: target of the camera controller beside the controller
        Place,          ///< object placed at anchor
        VelocityReset,  ///< object: freeze its body, zero its velocity, release it
        FollowCamera,   ///< camera controller beside the controller: height 34, distance 16
        Countdown,      ///< number: seconds for the countdown, which is then enabled
    };
    using Slot = GameObject* missionstart_A22::*;

    Op op;
    Slot object = nullptr;
    Slot anchor = nullptr;
    int number = 0;
    const char* text = nullptr;
};

/// Steps run at creation for `level`; empty for levels without a creation-time preparation.
std::span<const LevelStep> creationSteps(int level);
/// The level block run by StartGamePlay; empty outside 0–13.
std::span<const LevelStep> missionSteps(int level);
/// Seconds the level's countdown starts from (its Countdown step); 0 outside 0–13.
int timeLimit(int level);

}  // namespace straddle
