#pragma once
// Holds references the parking bays use; no behaviour of its own.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class Objconttt_A22 : public Component {
    STRADDLE_COMPONENT(Objconttt_A22)
    GameObject *elvatebtn2 = nullptr, *elvatebtn3 = nullptr;
    /// Carries an animator.
    GameObject* Elevator = nullptr;
};

}  // namespace straddle
