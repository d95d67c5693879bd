#pragma once
// A two-stage parking bay. The first car ("Car blue_1") parked here ends stage one: the bay
// and its group make way for the second stage and the next car takes over. The second car
// ("Car blue_2") wins the mission after a camera show over the trucks.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class Parking_A22 : public Component {
    STRADDLE_COMPONENT(Parking_A22)
    /// Second-stage objects, one per level scene (build index 4, 5, 6, 7).
    GameObject *P2_L1 = nullptr, *P2_L2 = nullptr, *P2_L3 = nullptr, *P2_L4 = nullptr;
    /// Third-stage objects, one per level scene; hidden at start and left so.
    GameObject *P3_L1 = nullptr, *P3_L2 = nullptr, *P3_L3 = nullptr, *P3_L4 = nullptr;
    /// This bay's stage group, and the next stage's.
    GameObject* One = nullptr;
    GameObject* Two = nullptr;
    /// The two points the camera show looks at.
    GameObject* cam11 = nullptr;
    GameObject* cam22 = nullptr;
    UIText* counterBack = nullptr;

    void onStart() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    void firstCarParked(GameObject& car);
    void secondCarParked(GameObject& car);
    void showStageTwoOfThisLevel();
    void lookAt(GameObject* point, const char* what);
    Sequence displayfirstcam();
    Sequence displaysecondcam();
    Sequence success();
};

}  // namespace straddle
