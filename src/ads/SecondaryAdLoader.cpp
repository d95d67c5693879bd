/*
 * Passes this object to the secondary network as listener for loads and shows, so control returns
 * through the callbacks below. A load call leads to onPlacementLoaded, which starts the show, or
 * to onPlacementFailedToLoad, which may try another interstitial. The start and completion
 * callbacks then share the game's time scale and the network's banner. Id carries the reward
 * choice from LoadRewardedAd to RewardDispatch, and the reward notifications are static, so
 * subscribers need no loader object.
 */
#include "ads/SecondaryAdLoader.h"

#include "ads/AdsScript.h"
#include "platform/engine.h"

namespace straddle {

using SecondaryAds::CompletionState;

STRADDLE_REGISTER(SecondaryAdLoader) {
    type.field("_testMode", &SecondaryAdLoader::_testMode);
    type.field("_gameId", &SecondaryAdLoader::_gameId);
    type.field("Id", &SecondaryAdLoader::Id);
    type.operation("InitializeAds", &SecondaryAdLoader::InitializeAds);
    type.operation("LoadInerstitialAd", &SecondaryAdLoader::LoadInerstitialAd);
    type.operation("LoadRewardedAd", &SecondaryAdLoader::LoadRewardedAd);
    type.operation("LoadBannerAd", &SecondaryAdLoader::LoadBannerAd);
}

namespace {
const char* const kInterstitials[] = {"inter_1", "inter_2", "inter_3"};
const char* const kInterstitialLogs[] = {"inter1", "inter2", "inter3"};
const char* const kRewarded = "rewardedVideo";
const char* const kRewardedShow = "Rewarded_Android";
const char* const kBanner = "Banner_Android";
}  // namespace

SecondaryAdLoader::~SecondaryAdLoader() {
    // A newer loader may have taken over the pointer; clearing it unconditionally would lose that
    // one.
    if (instance == this) instance = nullptr;
}

void SecondaryAdLoader::onCreate() {
    if (SecondaryAds::isInitialized()) Log::info("Advertisement is Initialized");
    instance = this;
    // Without a manager the ids keep the values they had. InitializeAds reads the id again and
    // does require a manager.
    if (AdsScript* manager = AdsScript::instance) {
        _gameId = manager->TarsiId;
        _androidGameId = manager->TarsiId;
    }
}

void SecondaryAdLoader::InitializeAds() {
    _gameId = need(AdsScript::instance, "registered ad manager").TarsiId;
    SecondaryAds::initialize(_gameId, _testMode, true);
}

void SecondaryAdLoader::LoadInerstitialAd(int id) {
    // The number indexes both three-entry tables, so anything outside 0 to 2 is ignored.
    if (id < 0 || id > 2) return;
    SecondaryAds::load(kInterstitials[id], this);
    Log::error(kInterstitialLogs[id]);
}

void SecondaryAdLoader::LoadRewardedAd(int a) {
    // One number is held for all rewarded loads, so a second call before the reward is dispatched
    // replaces the first choice.
    Id = a;
    SecondaryAds::load(kRewarded, this);
}

void SecondaryAdLoader::LoadBannerAd() {
    SecondaryAds::Banner::setPosition(SecondaryAds::Banner::Position::BottomCenter);
    SecondaryAds::Banner::load(kBanner, &SecondaryAdLoader::OnBannerLoaded, &SecondaryAdLoader::OnBannerError);
}

void SecondaryAdLoader::RewardDispatch(CompletionState state) {
    Log::info("in ad show 1");
    if (state != CompletionState::Completed) return;
    if (Id == 0 || Id == 1) {
        Log::info("in ad show2");
        if (onRewardedVideoAdCompletedEvent.hasSubscribers()) {
            Log::info("in ad show3");
            onRewardedVideoAdCompletedEvent.raise();
        }
        return;
    }
    // Numbers 0 and 1 share the first notification above; the rest are shifted by two. Id 4 reads
    // entry 2, which is onRewardedVideoAdCompletedEvent4, and an Id of 7 raises nothing.
    RewardNotification* byNumber[] = {&onRewardedVideoAdCompletedEvent2, &onRewardedVideoAdCompletedEvent3,
                                      &onRewardedVideoAdCompletedEvent4, &onRewardedVideoAdCompletedEvent5,
                                      &onRewardedVideoAdCompletedEvent6};
    if (Id >= 2 && Id <= 6 && byNumber[Id - 2]->hasSubscribers()) byNumber[Id - 2]->raise();
}

// ------------------------------------------------------------------ network notifications

void SecondaryAdLoader::onPlacementLoaded(const std::string& placementId) {
    Log::info("onPlacementLoaded " + placementId);
    // Applies to interstitial and rewarded placements alike, so calling a load method is already a
    // request to show.
    SecondaryAds::show(placementId, this);
}

void SecondaryAdLoader::onPlacementFailedToLoad(const std::string& placementId, SecondaryAds::LoadError error,
                                                const std::string& message) {
    Log::info("Error showing Ad Unit " + placementId + ": " + std::string(SecondaryAds::nameOf(error)) + " - " + message);
    // A failed inter_1 loads index 1, inter_2, and a failed inter_2 loads index 2, inter_3. A
    // failure of inter_3 or of a rewarded placement ends here, so the chain cannot loop.
    if (placementId == kInterstitials[0]) LoadInerstitialAd(1);
    else if (placementId == kInterstitials[1]) LoadInerstitialAd(2);
}

void SecondaryAdLoader::onShowStarted(const std::string& placementId) {
    Log::info("onShowStarted " + placementId);
    Time::setScale(0);  // the game stands still behind the advert
    SecondaryAds::Banner::hide(false);
}

void SecondaryAdLoader::onShowClicked(const std::string& placementId) { Log::info("onShowClicked " + placementId); }

void SecondaryAdLoader::onShowFailed(const std::string& placementId, SecondaryAds::ShowError error,
                                     const std::string& message) {
    Log::info("onShowFailed " + placementId + ": " + std::string(SecondaryAds::nameOf(error)) + " - " + message);
}

void SecondaryAdLoader::onShowCompleted(const std::string& placementId, CompletionState state) {
    Log::info("onShowCompleted " + placementId + " " + std::string(SecondaryAds::nameOf(state)));
    if (placementId == kRewardedShow && state == CompletionState::Completed) Log::info("rewared Player");
    // Runs for every completion state, not just Completed, and sets the scale to 1 rather than to
    // what it was before the show.
    Time::setScale(1);
    SecondaryAds::Banner::show(kBanner);
}

}  // namespace straddle
