#pragma once
// The elevation controller of an opponent car. Zones along its path do the asking: in a zone
// tagged "EnableEnemyElevator" the car stops, raises its body for 1.5 s and drives on while its
// running gear spreads for 0.25 s; in a zone tagged "DisableEnemyElevator" it lowers its body for
// 1.5 s while driving and brings the running gear in for 0.14 s. The two flags keep a zone of
// the same kind from starting the same phase twice.
//
// 1 s after the car is first shown its path follower and wheel spinners start; 120 s after that
// first showing the car hides itself.

#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/sequence.h"

namespace straddle {

class EnableEnemyElevator_A22 : public Component {
    STRADDLE_COMPONENT(EnableEnemyElevator_A22)
    GameObject* car = nullptr;   ///< carries the path follower CharterScript_A22, stopped during a rise
    GameObject* Body = nullptr;  ///< EnemyElevatedCar_A22 (raise) and SitDownEnemyCar_A22 (lower)
    GameObject* EnemyLeftTyre = nullptr;   ///< ElevateEnemyLeftTyre_A22
    GameObject* EnemyRightTyre = nullptr;  ///< ElevateEnemyLeftTyre_A22
    GameObject* CylinderLeftRear = nullptr;  ///< cylinders: ElevateEnemyLeftTyre_A22 and DeElevateEnemyTyre_A22
    GameObject* CylinderLeftFront = nullptr;
    GameObject* CylinderRightFront = nullptr;
    GameObject* CylinderRightRear = nullptr;
    GameObject* deLeftTyre = nullptr;   ///< DeElevateEnemyTyre_A22
    GameObject* deRightTyre = nullptr;  ///< DeElevateEnemyTyre_A22
    GameObject* eneableEnemyElevator = nullptr;  ///< hidden 2 s after each rise; may be unset
    std::vector<GameObject*> tyres;     ///< the wheels, each with a MoveTires_A22
    bool isElevated = false;          ///< raised: rise zones are ignored
    bool isDisableElevated = false;   ///< lowered: lowering zones are ignored

    static constexpr double kLifetime = 120;       ///< s after the first showing
    static constexpr double kStartDelay = 1;       ///< s before path follower and wheels start
    static constexpr double kBodyPhase = 1.5;      ///< s the body rises or lowers
    static constexpr double kSpreadPhase = 0.25;   ///< s the running gear moves out
    static constexpr double kRetractPhase = 0.14;  ///< s the running gear moves in
    static constexpr double kHideZoneMarkAfter = 2;  ///< s after a rise

    void onStart() override;
    void onTriggerEnter(class Collider& other) override;

private:
    struct Part {
        const char* field;
        GameObject* object;
    };
    void beginRise();
    void beginLowering();
    void setPathFollowing(bool on);
    void setSpreading(bool on);
    void setRetracting(bool on);

    Sequence hideEnemyCar();
    Sequence enableEnemyCharter();
    Sequence enableEnemytyre();
    Sequence hideEnemyEnavleEevaor();
    Sequence disableEnemyElevator();
    Sequence disableEnemyLeftElevator();
    Sequence sitDownEnemyCar();
    Sequence deElevateEnemyLeftTyres();
};

}  // namespace straddle
