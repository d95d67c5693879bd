#include "gameplay/ElevationProgress.h"

#include <algorithm>

#include "platform/engine.h"

namespace straddle {

STRADDLE_REGISTER(ElevationProgress) {
    type.field("standUp", &ElevationProgress::standUp);
    type.field("sitDown", &ElevationProgress::sitDown);
    type.field("ring", &ElevationProgress::ring);
    type.field("fill", &ElevationProgress::fill);
    type.field("label", &ElevationProgress::label);
    type.field("seconds", &ElevationProgress::seconds);
    type.field("audio", &ElevationProgress::audio);
    type.field("riseSound", &ElevationProgress::riseSound);
    type.field("lowerSound", &ElevationProgress::lowerSound);
}

void ElevationProgress::onStart() {
    if (ring) ring->hide();
}

void ElevationProgress::onUpdate() {
    bool up = standUp && standUp->activeSelf(), down = sitDown && sitDown->activeSelf();
    if (up || down) {
        // The button seen last tells which way the next move goes.
        rising_ = up;
        moving_ = -1;
        if (ring && ring->activeSelf()) ring->hide();
        return;
    }
    if (moving_ < 0) {
        moving_ = 0;
        if (label) label->text = rising_ ? "RISING" : "LOWERING";
        if (ring) ring->show();
        if (audio) audio->playOneShot(rising_ ? riseSound : lowerSound);
    }
    moving_ += Time::delta();
    // Both buttons gone for good (the car is parked and its pair retired): nothing is coming.
    if (moving_ > seconds + 0.5f) {
        if (ring && ring->activeSelf()) ring->hide();
        return;
    }
    if (fill) fill->fillAmount = std::clamp(moving_ / std::max(seconds, 0.01f), 0.0f, 1.0f);
}

}  // namespace straddle
