#pragma once
// An arrow that keeps facing the opponent car (the object tagged "Enemy").

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class ArrowScript_MG22 : public Component {
    STRADDLE_COMPONENT(ArrowScript_MG22)
    GameObject* mySelf = nullptr;
    /// The object tagged "Enemy", taken before the first frame.
    GameObject* target = nullptr;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace straddle
