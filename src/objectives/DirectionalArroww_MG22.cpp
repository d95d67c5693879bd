#include "objectives/DirectionalArroww_MG22.h"

namespace straddle {

STRADDLE_REGISTER(DirectionalArroww_MG22) {
    type.field("mySelf", &DirectionalArroww_MG22::mySelf);
    type.field("target", &DirectionalArroww_MG22::target);
}

void DirectionalArroww_MG22::onStart() { mySelf = &gameObject(); }

void DirectionalArroww_MG22::onUpdate() {
    if (mySelf && target) mySelf->transform().lookAt(target->transform().position());
}

}  // namespace straddle
