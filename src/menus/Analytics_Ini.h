#pragma once
// Starts the analytics service. Its dependency check answers later, possibly on a thread of its
// own, so the answer touches nothing but the service and the log.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class Analytics_Ini : public Component {
    STRADDLE_COMPONENT(Analytics_Ini)
    void onStart() override;
};

}  // namespace straddle
