/*
 * Plays its clip once at each collision start, through an AudioSource required on the same object.
 */
#include "objectives/FinishLine_A22.h"

#include "platform/object.h"

namespace straddle {

STRADDLE_REGISTER(FinishLine_A22) {
    type.field("clip", &FinishLine_A22::clip);
}

void FinishLine_A22::onCollisionEnter(const Collision&) {
    need(gameObject().getComponent<AudioSource>(), "AudioSource").playOneShot(clip);
}

}  // namespace straddle
