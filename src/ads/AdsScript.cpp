// Skeleton until the ad manager lands: the facade's twelve operations do nothing.
#include "ads/AdsScript.h"

namespace straddle {

STRADDLE_REGISTER(AdsScript) {}

AdsScript::~AdsScript() {
    if (instance == this) instance = nullptr;
}
void AdsScript::Show_TopLeftB() {}
void AdsScript::Show_TopRightB() {}
void AdsScript::Hide_TopLeftB() {}
void AdsScript::Hide_TopRightB() {}
void AdsScript::Show_BottomLeftLargeB() {}
void AdsScript::Show_TopLeftLargeB() {}
void AdsScript::Hide_TopLeftLargeB() {}
void AdsScript::Hide_TopRightLargeB() {}
void AdsScript::Hide_BottomLeftLargeB() {}
void AdsScript::Hide_BottomRightLargeB() {}
void AdsScript::Show_Interstitial() {}
void AdsScript::Show_Rewarded() {}

}  // namespace straddle
