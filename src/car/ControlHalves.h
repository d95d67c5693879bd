#pragma once
// What the pedal control (Controlsvertical) and the steering control (Controlshorizontal) both
// hold: two touch halves, the keys, controller buttons and axes that act like them, and the
// ramped value. Each control keeps its own class-wide published value.

#include "platform/input.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace straddle {

struct ControlHalves {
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
};

/// The fields and the four half operations, registered alike for both controls.
template <class C> void describeHalves(TypeBuilder<C>& type) {
    type.field("LeftRect", &C::LeftRect);
    type.field("RightRect", &C::RightRect);
    type.field("Steeringtemp", &C::Steeringtemp);
    type.field("left", &C::left);
    type.field("right", &C::right);
    type.field("negativeKey", &C::negativeKey);
    type.field("positiveKey", &C::positiveKey);
    type.field("alternateNegativeKey", &C::alternateNegativeKey);
    type.field("alternatePositiveKey", &C::alternatePositiveKey);
    type.field("negativePadButton", &C::negativePadButton);
    type.field("positivePadButton", &C::positivePadButton);
    type.field("positiveAxis", &C::positiveAxis);
    type.field("negativeAxis", &C::negativeAxis);
    type.operation("OnBtnRightPress", &C::OnBtnRightPress);
    type.operation("OnBtnLeftPress", &C::OnBtnLeftPress);
    type.operation("OnBtnRightRelease", &C::OnBtnRightRelease);
    type.operation("OnBtnLeftRelease", &C::OnBtnLeftRelease);
}

}  // namespace straddle
