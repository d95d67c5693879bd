/*
 * Hands the steering control's buttons and frame update to the shared control templates, which
 * write the object's own value and the class-wide SteeringEular together.
 */
#include "car/Controlshorizontal.h"

#include "car/ControlSteps.h"

namespace straddle {

STRADDLE_REGISTER(Controlshorizontal) { describeHalves(type); }

void Controlshorizontal::OnBtnRightPress() { controls::pressPositive(*this); }
void Controlshorizontal::OnBtnLeftPress() { controls::pressNegative(*this); }
void Controlshorizontal::OnBtnRightRelease() { controls::releasePositive(*this); }
void Controlshorizontal::OnBtnLeftRelease() { controls::releaseNegative(*this); }

void Controlshorizontal::onStart() { SteeringEular = 0; }
// Touches are read before the ramp and keys after it, so a key press first moves the value one
// frame later.
void Controlshorizontal::onUpdate() { controls::frameStep(*this); }

}  // namespace straddle
