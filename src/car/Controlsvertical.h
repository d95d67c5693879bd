#pragma once
// The on-screen pedal control (forward and reverse). Its class-wide SteeringEular is the
// pedal value that the touch input adapter turns into throttle and brake.
// Other behaviours press and release it from code too (the parking animation drives the car
// forward through it).

#include "platform/component.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace straddle {

class Controlsvertical : public Component {
    STRADDLE_COMPONENT(Controlsvertical)
    /// The published value, about -1 .. 1; lives for the whole run, set to 0 when a control starts.
    static inline float SteeringEular = 0;

    Rect LeftRect{};    ///< touch area of the negative half, pixels from the top left
    Rect RightRect{};   ///< touch area of the positive half, pixels from the top left
    float Steeringtemp = 0;  ///< current value
    bool left = false;   ///< upward ramp running (set by the positive half)
    bool right = false;  ///< downward ramp running (set by the negative half)
    /// Keys that act like the negative and positive halves.
    Key negativeKey = Key::Left;
    Key positiveKey = Key::Right;
    /// A second key for each half (a letter beside the arrows); none by default.
    Key alternateNegativeKey = Key::None;
    Key alternatePositiveKey = Key::None;
    /// Controller buttons that act like the halves; none by default.
    PadButton negativePadButton = PadButton::None;
    PadButton positivePadButton = PadButton::None;
    /// Controller axes whose difference (positive minus negative) sets the value directly while
    /// either is pushed: a stick (-1..1) or a pair of triggers (0..1 each). None by default.
    PadAxis positiveAxis = PadAxis::None;
    PadAxis negativeAxis = PadAxis::None;
    bool axisHeld = false;  ///< an axis set the value last frame; letting go of it drops to 0

    void OnBtnRightPress();
    void OnBtnLeftPress();
    void OnBtnRightRelease();
    void OnBtnLeftRelease();

    void onStart() override;
    void onUpdate() override;
};

}  // namespace straddle
