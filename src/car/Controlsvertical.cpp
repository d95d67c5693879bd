/*
 * Binds the pedal control to the shared control templates; instantiating them with this class
 * makes them publish to its own SteeringEular, separate from the steering control's.
 */
#include "car/Controlsvertical.h"

#include "car/ControlSteps.h"

namespace straddle {

STRADDLE_REGISTER(Controlsvertical) { describeHalves(type); }

// Sets `left`, the upward ramp's flag: held from 0, the value reads 0.3 after three frames.
void Controlsvertical::OnBtnRightPress() { controls::pressPositive(*this); }
void Controlsvertical::OnBtnLeftPress() { controls::pressNegative(*this); }
void Controlsvertical::OnBtnRightRelease() { controls::releasePositive(*this); }
void Controlsvertical::OnBtnLeftRelease() { controls::releaseNegative(*this); }

void Controlsvertical::onStart() { SteeringEular = 0; }
void Controlsvertical::onUpdate() { controls::frameStep(*this); }

}  // namespace straddle
