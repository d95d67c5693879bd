#include "car/MoveTires_A22.h"

#include "platform/engine.h"
#include "platform/object.h"

namespace straddle {

STRADDLE_REGISTER(MoveTires_A22) {}

void MoveTires_A22::onUpdate() {
    // One wait that moves its own deadline along stands for the one-second wait of every running
    // frame: the same "1 s after the last running frame", without a wait piling up each frame
    // (and without thousands of them while a pause holds game time still).
    lastRunning_ = Time::sinceSceneStart();
    if (pendingCount() == 0) startSequence("enableSpinner", reenableWhenIdle());
    transform().rotateLocal({kDegreesPerSecond * Time::delta(), 0, 0});
}

Sequence MoveTires_A22::reenableWhenIdle() {
    for (;;) {
        double left = lastRunning_ + kReenableAfter - Time::sinceSceneStart();
        if (left <= 1e-9) break;
        co_await wait(left);
    }
    enable();
}

}  // namespace straddle
