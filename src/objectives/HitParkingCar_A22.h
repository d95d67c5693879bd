#pragma once
// Rides on the player's car with a trigger volume and counts the parked cars it strikes. The
// fourth strike fails the mission: the camera stops following, the car is held and the failure
// dialog opens a moment later. The count is process-wide, so a mission left without a reset
// carries it into the next one.

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "state/run.h"

namespace straddle {

class StrikeFeedback;

class HitParkingCar_A22 : public Component {
    STRADDLE_COMPONENT(HitParkingCar_A22)
    /// Carries the panels controller that shows the failure dialog.
    GameObject* MainCamera = nullptr;
    /// Prefab spawned at strikes 1 to 3, and the one spawned at strike 4.
    std::string firstAndSecondExp;
    std::string LastExp;
    /// Where the camera is held after the fourth strike.
    GameObject* targetFixedPositionss = nullptr;
    UIText* HitText = nullptr;
    /// Shows what a strike feels like (may be unassigned).
    StrikeFeedback* feedback = nullptr;

    /// Strikes counted so far, and the name of the parked car struck last. Process-wide
    /// (state/run.h); only bay arrivals and the restart buttons set them back.
    static inline int& counter = run::strikes;
    static inline std::string& lastHittedcar = run::lastStruckCar;

    /// Back to no strikes, and the hit display (when given) back to "0".
    static void forgetHits(UIText* display = nullptr);

    void onTriggerEnter(Collider& other) override;

private:
    void strike(int count);
    void lastStrike();
    void spawnEffect(const std::string& prefab);
    Sequence showMissionFailed();
};

}  // namespace straddle
