#pragma once
// A button that starts a rewarded video through the facade; it grants nothing itself.

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class SHow_Rvdo_MG22 : public Component {
    STRADDLE_COMPONENT(SHow_Rvdo_MG22)
    void Show_video();
};

}  // namespace straddle
