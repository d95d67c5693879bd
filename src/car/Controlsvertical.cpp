#include "car/Controlsvertical.h"

#include "car/ControlSteps.h"

namespace straddle {

STRADDLE_REGISTER(Controlsvertical) {
    type.field("LeftRect", &Controlsvertical::LeftRect);
    type.field("RightRect", &Controlsvertical::RightRect);
    type.field("Steeringtemp", &Controlsvertical::Steeringtemp);
    type.field("left", &Controlsvertical::left);
    type.field("right", &Controlsvertical::right);
    type.field("negativeKey", &Controlsvertical::negativeKey);
    type.field("positiveKey", &Controlsvertical::positiveKey);
    type.field("alternateNegativeKey", &Controlsvertical::alternateNegativeKey);
    type.field("alternatePositiveKey", &Controlsvertical::alternatePositiveKey);
    type.field("negativePadButton", &Controlsvertical::negativePadButton);
    type.field("positivePadButton", &Controlsvertical::positivePadButton);
    type.field("positiveAxis", &Controlsvertical::positiveAxis);
    type.field("negativeAxis", &Controlsvertical::negativeAxis);
    type.operation("OnBtnRightPress", &Controlsvertical::OnBtnRightPress);
    type.operation("OnBtnLeftPress", &Controlsvertical::OnBtnLeftPress);
    type.operation("OnBtnRightRelease", &Controlsvertical::OnBtnRightRelease);
    type.operation("OnBtnLeftRelease", &Controlsvertical::OnBtnLeftRelease);
}

void Controlsvertical::OnBtnRightPress() { controls::pressPositive(*this); }
void Controlsvertical::OnBtnLeftPress() { controls::pressNegative(*this); }
void Controlsvertical::OnBtnRightRelease() { controls::releasePositive(*this); }
void Controlsvertical::OnBtnLeftRelease() { controls::releaseNegative(*this); }

void Controlsvertical::onStart() { SteeringEular = 0; }
void Controlsvertical::onUpdate() { controls::frameStep(*this); }

}  // namespace straddle
