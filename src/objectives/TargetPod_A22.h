#pragma once
// Keeps its object facing a fixed target object.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class TargetPod_A22 : public Component {
    STRADDLE_COMPONENT(TargetPod_A22)
    GameObject* arrowTarget = nullptr;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace straddle
