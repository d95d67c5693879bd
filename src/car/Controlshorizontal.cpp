#include "car/Controlshorizontal.h"

#include "car/ControlSteps.h"

namespace straddle {

STRADDLE_REGISTER(Controlshorizontal) {
    type.field("LeftRect", &Controlshorizontal::LeftRect);
    type.field("RightRect", &Controlshorizontal::RightRect);
    type.field("Steeringtemp", &Controlshorizontal::Steeringtemp);
    type.field("left", &Controlshorizontal::left);
    type.field("right", &Controlshorizontal::right);
    type.field("negativeKey", &Controlshorizontal::negativeKey);
    type.field("positiveKey", &Controlshorizontal::positiveKey);
    type.field("alternateNegativeKey", &Controlshorizontal::alternateNegativeKey);
    type.field("alternatePositiveKey", &Controlshorizontal::alternatePositiveKey);
    type.field("negativePadButton", &Controlshorizontal::negativePadButton);
    type.field("positivePadButton", &Controlshorizontal::positivePadButton);
    type.field("positiveAxis", &Controlshorizontal::positiveAxis);
    type.field("negativeAxis", &Controlshorizontal::negativeAxis);
    type.operation("OnBtnRightPress", &Controlshorizontal::OnBtnRightPress);
    type.operation("OnBtnLeftPress", &Controlshorizontal::OnBtnLeftPress);
    type.operation("OnBtnRightRelease", &Controlshorizontal::OnBtnRightRelease);
    type.operation("OnBtnLeftRelease", &Controlshorizontal::OnBtnLeftRelease);
}

void Controlshorizontal::OnBtnRightPress() { controls::pressPositive(*this); }
void Controlshorizontal::OnBtnLeftPress() { controls::pressNegative(*this); }
void Controlshorizontal::OnBtnRightRelease() { controls::releasePositive(*this); }
void Controlshorizontal::OnBtnLeftRelease() { controls::releaseNegative(*this); }

void Controlshorizontal::onStart() { SteeringEular = 0; }
void Controlshorizontal::onUpdate() { controls::frameStep(*this); }

}  // namespace straddle
