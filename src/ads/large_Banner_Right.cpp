/*
 * Ties the ad manager's calls to the panel's enable and disable; without a live manager both do
 * nothing.
 */
#include "ads/large_Banner_Right.h"

#include "ads/AdsScript.h"

namespace straddle {

STRADDLE_REGISTER(large_Banner_Right) { type.operation("Off_btn", &large_Banner_Right::Off_btn); }

void large_Banner_Right::onEnable() {
    AdsScript* manager = AdsScript::instance;
    if (!manager) return;
    manager->Show_BottomLeftLargeB();
    manager->Show_Interstitial();
}

void large_Banner_Right::onDisable() {
    AdsScript* manager = AdsScript::instance;
    if (!manager) return;
    // Hides ignore the ad switches, so a banner shown before they went off still disappears.
    manager->HideBottomRightLargeBanner();
    manager->HideBottomLeftLargeBanner();
}

}  // namespace straddle
