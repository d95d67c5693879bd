/*
 * Plays a clip at a fixed interval through a sequence that starts its own successor.
 */
#include "objectives/shippppsound_A22.h"

#include "platform/engine.h"
#include "platform/object.h"

namespace straddle {

namespace {
constexpr double kHornInterval = 10;  // s of game time
}

STRADDLE_REGISTER(shippppsound_A22) {
    type.field("sound1", &shippppsound_A22::sound1);
}

void shippppsound_A22::onStart() { startSequence("horn", horn()); }

Sequence shippppsound_A22::horn() {
    co_await wait(kHornInterval);
    need(gameObject().getComponent<AudioSource>(), "AudioSource").playOneShot(sound1);
    Log::info("Play SHip horn");
    // Reached only after a successful play, since a missing AudioSource throws first and ends the
    // repetition.
    startSequence("horn", horn());
}

}  // namespace straddle
