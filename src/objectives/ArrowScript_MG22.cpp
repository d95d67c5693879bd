#include "objectives/ArrowScript_MG22.h"

#include "objectives/ObjectiveSteps.h"

namespace straddle {

STRADDLE_REGISTER(ArrowScript_MG22) {
    type.field("mySelf", &ArrowScript_MG22::mySelf);
    type.field("target", &ArrowScript_MG22::target);
}

void ArrowScript_MG22::onStart() {
    mySelf = &gameObject();
    target = &objectives::tagged("Enemy");
}

void ArrowScript_MG22::onUpdate() {
    // Without its target (reported once, before the first frame) the arrow stays as it is.
    if (mySelf && target) mySelf->transform().lookAt(target->transform().position());
}

}  // namespace straddle
