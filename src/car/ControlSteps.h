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
    std::span<const Touch> touches = Input::touches();
    if (touches.empty()) return;
    float height = static_cast<float>(Input::screenHeight());
    for (const Touch& t : touches) {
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

/// The keys and controller buttons act like the halves: down presses, up releases. Either half
/// may be held with the other: letting go of one hands the control to the one still held.
template <class C> bool negativeHeld(const C& c) {
    return Input::keyHeld(c.negativeKey) || Input::keyHeld(c.alternateNegativeKey) || Input::padHeld(c.negativePadButton);
}
template <class C> bool positiveHeld(const C& c) {
    return Input::keyHeld(c.positiveKey) || Input::keyHeld(c.alternatePositiveKey) || Input::padHeld(c.positivePadButton);
}

template <class C> void readKeys(C& c) {
    if (!Input::anyDownOrUp()) return;  // nothing pressed or let go: the halves stay as they are
    bool negativeDown = Input::keyDown(c.negativeKey) || Input::keyDown(c.alternateNegativeKey) ||
                        Input::padDown(c.negativePadButton);
    bool positiveDown = Input::keyDown(c.positiveKey) || Input::keyDown(c.alternatePositiveKey) ||
                        Input::padDown(c.positivePadButton);
    bool negativeUp = Input::keyUp(c.negativeKey) || Input::keyUp(c.alternateNegativeKey) ||
                      Input::padUp(c.negativePadButton);
    bool positiveUp = Input::keyUp(c.positiveKey) || Input::keyUp(c.alternatePositiveKey) ||
                      Input::padUp(c.positivePadButton);
    if (negativeDown) pressNegative(c);
    if (positiveDown) pressPositive(c);
    // A half lets go only when none of its keys is held any more.
    if (negativeUp && !negativeHeld(c)) {
        releaseNegative(c);
        if (positiveHeld(c)) pressPositive(c);
    }
    if (positiveUp && !positiveHeld(c)) {
        releasePositive(c);
        if (negativeHeld(c)) pressNegative(c);
    }
}

/// A stick or the triggers set the value at once, as far as they are pushed; when they come
/// back to rest the value drops to 0, as a released half does.
template <class C> void readAxes(C& c) {
    float v = Input::padAxis(c.positiveAxis) - Input::padAxis(c.negativeAxis);
    if (v != 0) {
        c.Steeringtemp = v;
        C::SteeringEular = v;
        c.axisHeld = true;
    } else if (c.axisHeld) {
        c.axisHeld = false;
        zero(c);
    }
}

template <class C> void frameStep(C& c) {
    readTouches(c);
    ramp(c);
    readKeys(c);
    if (c.positiveAxis != PadAxis::None || c.negativeAxis != PadAxis::None) readAxes(c);
}

}  // namespace straddle::controls
