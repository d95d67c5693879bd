#pragma once
// Pins another object to this object's position every frame while enabled (the parking
// animation's carrier takes the car along this way).

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class Carposeeee_MG22 : public Component {
    STRADDLE_COMPONENT(Carposeeee_MG22)
    GameObject* carrr = nullptr;

    void onUpdate() override;
};

}  // namespace straddle
