#pragma once
// The elevation controller of a player car. It moves nothing itself: it switches the movers on
// the car's parts on and off at fixed moments, shows and hides the hydraulic cylinders, turns
// their colliders solid or trigger-only, and offers one of its two buttons at a time.
//
// Stand-up (t = 0 at the click): body rises until 1.4 s, the sides spread from 1.4 s to 1.95 s
// (cylinder colliders solid from 1.4 s), the sit-down button shows at 3.0 s.
// Sit-down: colliders trigger-only and body lowers until 1.4 s, the sides come in until 1.95 s
// (cylinders hidden then), the stand-up button shows at 3.0 s.
// Every wait is game time, so a pause freezes the choreography where it is.

#include <array>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/sequence.h"

namespace straddle {

class ElevatorScript_A22 : public Component {
    STRADDLE_COMPONENT(ElevatorScript_A22)
    // Parts of the car, set in the scene; each must carry the movers or collider named here.
    GameObject* LerpScript = nullptr;   ///< body: LerpTwo_A22 (raise), SitDownLerp_A22 (lower)
    GameObject* RightTyres = nullptr;   ///< right running gear: RightTyreScript_A22, SitDownRightTyres_A22
    GameObject* LeftTyre = nullptr;     ///< left running gear: LeftTyreScript_A22, SitDownleftTyres_A22
    GameObject* Left_Front = nullptr;
    GameObject* Left_Rear = nullptr;
    GameObject* WheelFL = nullptr;
    GameObject* WheelRL = nullptr;
    GameObject* Right_Front = nullptr;
    GameObject* Right_Rear = nullptr;
    GameObject* WheelFR = nullptr;
    GameObject* WheelRR = nullptr;
    GameObject* CylinderLeftFront = nullptr;  ///< each cylinder carries a CapsuleCollider
    GameObject* CylinderLeftRear = nullptr;
    GameObject* CylinderRightFront = nullptr;
    GameObject* CylinderRightRear = nullptr;
    GameObject* StandUp = nullptr;  ///< the stand-up button
    GameObject* SitDown = nullptr;  ///< the sit-down button

    static constexpr double kBodyPhase = 1.4;     ///< s the body rises or lowers
    static constexpr double kSidesStop = 1.95;    ///< s after the click the sides stop
    static constexpr double kButtonAfterBody = 1.6;  ///< s after the body phase the next button shows

    void onStart() override;
    /// Stand-up button.
    void bodyUp();
    /// Sit-down button.
    void sitDown();
    /// From the stand-up click until the sit-down click.
    bool isRaised() const { return raised_; }

private:
    bool raised_ = false;

    struct Part {
        const char* field;
        GameObject* object;
    };
    std::array<Part, 5> leftSide() const;
    std::array<Part, 5> rightSide() const;
    std::array<Part, 4> cylinders() const;

    void setBodyRaising(bool on);
    void setBodyLowering(bool on);
    void setSpreading(bool on);
    void setRetracting(bool on);
    void setCylindersShown(bool shown);
    void setCylinderCollidersSolid(bool solid);

    Sequence disableLerp();
    Sequence disableLeftTyre();
    Sequence showeSitDownButton();
    Sequence sitDownTyres();
    Sequence disableSitownTyers();
    Sequence sitDownCarBody();
    Sequence showStandUpButton();
};

}  // namespace straddle
