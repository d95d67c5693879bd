#pragma once
// The per-frame step and the four half operations that the pedal control (Controlsvertical) and
// the steering control (Controlshorizontal) share. Each control has a negative (left) and a
// positive (right) half; holding one ramps the control's value by 0.1 a frame until it passes
// 1 (or -1), letting go drops it to 0. The flags keep their historical names: `left` runs the
// upward ramp and is set by the right-hand half, `right` runs the downward ramp.

#include "platform/engine.h"
#include "platform/input.h"

namespace straddle::controls {

constexpr float kStepPerFrame = 0.1f;

template <class C> void zero(C& c) {
    c.Steeringtemp = 0;
    C::SteeringEular = 0;
}

template <class C> void pressPositive(C& c) { c.left = true; c.right = false; }
template <class C> void pressNegative(C& c) { c.left = false; c.right = true; }
template <class C> void releasePositive(C& c) { c.left = false; zero(c); }
template <class C> void releaseNegative(C& c) { c.right = false; zero(c); }

/// Touches that begin or end inside a half act like its button; the rectangles are measured
/// from the top left, touches arrive from the bottom left.
template <class C> void readTouches(C& c) {
    float height = static_cast<float>(Input::screenHeight());
    for (const Touch& t : Input::touches()) {
        Vec2 p{t.position.x, height - t.position.y};
        if (t.phase == TouchPhase::Began) {
            if (c.LeftRect.contains(p)) pressNegative(c);
            if (c.RightRect.contains(p)) pressPositive(c);
        } else if (t.phase == TouchPhase::Ended) {
            if (c.LeftRect.contains(p)) releaseNegative(c);
            if (c.RightRect.contains(p)) releasePositive(c);
        }
    }
}

/// One frame's ramp: per frame, not per second, so from 0 the value passes 1 after ten frames
/// (1.0000001 in single precision) and stays there.
template <class C> void ramp(C& c) {
    if (c.left && c.Steeringtemp <= 1) {
        c.Steeringtemp += kStepPerFrame;
        C::SteeringEular = c.Steeringtemp;
    }
    if (c.right && c.Steeringtemp > -1) {
        c.Steeringtemp += -kStepPerFrame;
        C::SteeringEular = c.Steeringtemp;
    }
}

/// The keys act like the halves: down presses, up releases.
template <class C> void readKeys(C& c) {
    if (Input::keyDown(c.negativeKey)) pressNegative(c);
    if (Input::keyUp(c.negativeKey)) releaseNegative(c);
    if (Input::keyDown(c.positiveKey)) pressPositive(c);
    if (Input::keyUp(c.positiveKey)) releasePositive(c);
}

template <class C> void frameStep(C& c) {
    readTouches(c);
    ramp(c);
    readKeys(c);
}

}  // namespace straddle::controls
