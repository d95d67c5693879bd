#include "objectives/DirectionalArroww_MG22.h"

namespace straddle {

STRADDLE_REGISTER(DirectionalArroww_MG22) {
    type.field("mySelf", &DirectionalArroww_MG22::mySelf);
    type.field("target", &DirectionalArroww_MG22::target);
}

void DirectionalArroww_MG22::onStart() { mySelf = &gameObject(); }

bool DirectionalArroww_MG22::aimedAlready() const {
    return turned_ == mySelf && facing_ == target && turnedChanges_ == mySelf->transform().changeCount() &&
           facingChanges_ == target->transform().changeCount();
}

void DirectionalArroww_MG22::onUpdate() {
    if (!mySelf || !target || aimedAlready()) return;
    mySelf->transform().lookAt(target->transform().position());
    turned_ = mySelf;
    facing_ = target;
    turnedChanges_ = mySelf->transform().changeCount();
    facingChanges_ = target->transform().changeCount();
}

}  // namespace straddle
