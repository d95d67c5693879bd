/*
 * Turns class-wide advert calls into calls on whichever AdsScript is registered at that moment.
 * Most go through one helper that takes a member pointer and swallows exceptions, while the two
 * rewarded-video calls go directly and let exceptions out. Ad unit ids passed in are ignored,
 * because the manager uses its own.
 */
#include "ads/AdFacade.h"

#include "ads/AdsScript.h"

namespace straddle {

STRADDLE_REGISTER(AdFacade) {}

namespace {
/// Reads the registration point afresh, calls one operation and drops any failure.
void guardedForward(void (AdsScript::*operation)()) {
    AdsScript* manager = AdsScript::instance;
    if (!manager) return;
    try {
        (manager->*operation)();
    } catch (...) {
        // The facade promises screens that an advert never breaks them.
    }
}
}  // namespace

void AdFacade::showBanner() { guardedForward(&AdsScript::Show_TopLeftB); }
void AdFacade::showBanner2() { guardedForward(&AdsScript::Show_TopRightB); }
void AdFacade::hideBanner() { guardedForward(&AdsScript::Hide_TopLeftB); }
void AdFacade::hideBanner2() { guardedForward(&AdsScript::Hide_TopRightB); }
void AdFacade::showBigBanner() { guardedForward(&AdsScript::Show_BottomLeftLargeB); }
void AdFacade::showBigBanner_TopLeft() { guardedForward(&AdsScript::Show_TopLeftLargeB); }
void AdFacade::showBigBanner_BottomLeft() { guardedForward(&AdsScript::Show_BottomLeftLargeB); }

// Four separate guarded calls, so an exception while hiding one rectangle does not keep the others
// on screen.
void AdFacade::hideBigBanner() {
    guardedForward(&AdsScript::Hide_TopLeftLargeB);
    guardedForward(&AdsScript::Hide_TopRightLargeB);
    guardedForward(&AdsScript::Hide_BottomLeftLargeB);
    guardedForward(&AdsScript::Hide_BottomRightLargeB);
}

void AdFacade::showAd(const std::string&) { guardedForward(&AdsScript::Show_Interstitial); }

// The null test still applies here, but there is no try block around the call.
void AdFacade::ShowRewardedVideo(const std::string&) {
    if (AdsScript* manager = AdsScript::instance) manager->Show_Rewarded();
}

void AdFacade::showRewardVideo(const std::string&) {
    if (AdsScript* manager = AdsScript::instance) manager->Show_Rewarded();
}

void AdFacade::loadRewardedVideo(const std::string&) {}
void AdFacade::reportApplicationOpen() {}
void AdFacade::showLogs(bool) {}

}  // namespace straddle
