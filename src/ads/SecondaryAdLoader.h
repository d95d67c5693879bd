#pragma once
// Drives the secondary ad network: loads the first interstitial placement, walks the chain of
// three when loads fail, shows whatever loads at once, freezes the game while an ad is on
// screen and brings back the network's banner when it closes.

#include <string>

#include "ads/RewardNotification.h"
#include "platform/ad_networks.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class SecondaryAdLoader : public Component,
                          public SecondaryAds::LoadListener,
                          public SecondaryAds::ShowListener {
    STRADDLE_COMPONENT(SecondaryAdLoader)
    ~SecondaryAdLoader() override;

    /// The last loader created.
    static inline SecondaryAdLoader* instance = nullptr;

    std::string _gameId;
    std::string _androidGameId;  // held only
    bool _testMode = false;
    int Id = 0;

    static inline RewardNotification onRewardedVideoAdCompletedEvent;
    static inline RewardNotification onRewardedVideoAdCompletedEvent2;
    static inline RewardNotification onRewardedVideoAdCompletedEvent3;
    static inline RewardNotification onRewardedVideoAdCompletedEvent4;
    static inline RewardNotification onRewardedVideoAdCompletedEvent5;
    static inline RewardNotification onRewardedVideoAdCompletedEvent6;

    void onCreate() override;
    void InitializeAds();
    void LoadInerstitialAd(int id);
    void LoadRewardedAd(int a);
    void LoadBannerAd();
    static void OnBannerLoaded() {}
    static void OnBannerError(const std::string&) {}

    /// Grants the reward chosen by the last LoadRewardedAd for a finished show. Nothing in the
    /// game calls it: completed shows only log.
    void RewardDispatch(SecondaryAds::CompletionState state);

    // What the network tells the loader.
    void onPlacementLoaded(const std::string& placementId) override;
    void onPlacementFailedToLoad(const std::string& placementId, SecondaryAds::LoadError error,
                                 const std::string& message) override;
    void onShowStarted(const std::string& placementId) override;
    void onShowClicked(const std::string& placementId) override;
    void onShowFailed(const std::string& placementId, SecondaryAds::ShowError error,
                      const std::string& message) override;
    void onShowCompleted(const std::string& placementId, SecondaryAds::CompletionState state) override;
};

}  // namespace straddle
