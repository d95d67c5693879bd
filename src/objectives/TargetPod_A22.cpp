#include "objectives/TargetPod_A22.h"

namespace straddle {

STRADDLE_REGISTER(TargetPod_A22) {
    type.field("arrowTarget", &TargetPod_A22::arrowTarget);
}

// A missing target is reported once here rather than every frame below.
void TargetPod_A22::onStart() { need(arrowTarget, "arrowTarget"); }

void TargetPod_A22::onUpdate() {
    if (arrowTarget) transform().lookAt(arrowTarget->transform().position());
}

}  // namespace straddle
