#pragma once
// A zone that takes cars away: an object tagged "car" entering its trigger volume is hidden at
// once; anything else is left alone.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class DisableEnemyCar_A22 : public Component {
    STRADDLE_COMPONENT(DisableEnemyCar_A22)
    void onTriggerEnter(class Collider& other) override;
};

}  // namespace straddle
