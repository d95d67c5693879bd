#pragma once
// The one door through which screens ask for adverts. Every operation is class-wide and
// forwards to the registered ad manager (AdsScript::instance), or does nothing when there is
// none. Failures inside the ad manager are discarded, except for the two rewarded-video calls.

#include <string>

#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class AdFacade : public Component {
    STRADDLE_COMPONENT(AdFacade)
    /// Ad unit ids callers pass along; nothing ever assigns them (empty for the whole run).
    static inline std::string _interstitialOnGpEndId;
    static inline std::string _VideoOnRewardId;

    static void showBanner();
    static void showBanner2();
    static void hideBanner();
    static void hideBanner2();
    static void showBigBanner();
    static void showBigBanner_TopLeft();
    static void showBigBanner_BottomLeft();
    /// Hides the four medium rectangles, each step on its own.
    static void hideBigBanner();
    static void showAd(const std::string& AdUnitID);
    /// Unguarded: a failure of the ad manager reaches the caller.
    static void ShowRewardedVideo(const std::string& AdUnitID);
    static void showRewardVideo(const std::string& AdUnitID);
    static void loadRewardedVideo(const std::string& id);
    static void reportApplicationOpen();
    static void showLogs(bool enable);
};

}  // namespace straddle
