#pragma once
// The wheel spinner of an opponent car: while enabled it turns its wheel about its own x (axle)
// axis at 350 degrees per second of game time. Something that disables it while it is running
// only pauses it: it enables itself again 1 s of game time after its last running frame.

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/sequence.h"

namespace straddle {

class MoveTires_A22 : public Component {
    STRADDLE_COMPONENT(MoveTires_A22)
    static constexpr float kDegreesPerSecond = 350;
    static constexpr double kReenableAfter = 1.0;  ///< s of game time after the last running frame

    void onUpdate() override;

private:
    Sequence reenableWhenIdle();
    double lastRunning_ = 0;  ///< game time (since the scene started) of the last running frame
};

}  // namespace straddle
