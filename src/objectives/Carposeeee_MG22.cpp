/*
 * Copies this object's position, but not its rotation, onto carrr; without carrr nothing happens.
 */
#include "objectives/Carposeeee_MG22.h"

namespace straddle {

STRADDLE_REGISTER(Carposeeee_MG22) {
    type.field("carrr", &Carposeeee_MG22::carrr);
}

void Carposeeee_MG22::onUpdate() {
    if (carrr) carrr->transform().setPosition(transform().position());
}

}  // namespace straddle
