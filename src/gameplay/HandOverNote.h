#pragma once
// Says so when a stage hands over to the next car: "Car 1 parked — now car 2" for a couple of
// seconds. It watches the selected-car number that the parking bays advance.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "state/keys.h"

namespace straddle {

class HandOverNote : public Component {
    STRADDLE_COMPONENT(HandOverNote)
    GameObject* note = nullptr;
    UIText* noteText = nullptr;
    float seconds = 2;

    void onStart() override;
    void onUpdate() override;

private:
    int selected_ = 0;
    Settings::IntReader selectedNow_{keys::kSelectedPlayer, 0};
    float shownFor_ = -1;  ///< < 0: hidden
};

}  // namespace straddle
