/*
 * Hides the top-right and top-left banners when disabled; without a live ad manager it neither
 * hides nor logs.
 */
#include "ads/BannerHideCall.h"

#include "ads/AdsScript.h"
#include "platform/engine.h"

namespace straddle {

STRADDLE_REGISTER(BannerHideCall) {}

void BannerHideCall::onDisable() {
    AdsScript* manager = AdsScript::instance;
    if (!manager) return;
    manager->HideTopRightBanner();
    manager->HideTopLeftBanner();
    Log::info("Banner Hide");
}

}  // namespace straddle
