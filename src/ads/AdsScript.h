#pragma once
// The ad manager: starts with the app in the start-up scene, survives every scene load, and
// owns the placements of both ad networks. Ad switches follow the remote answer at once; ad ids
// are fixed at creation from the saved settings, so a remote answer's ids serve the next launch.
// The editor-set start ids come from the scene (nothing is built in here).

#include <memory>
#include <string>
#include <vector>

#include "platform/ad_networks.h"
#include "platform/component.h"
#include "platform/registry.h"
#include "platform/remote_config.h"

namespace straddle {

class SecondaryAdLoader;

class AdsScript : public Component {
    STRADDLE_COMPONENT(AdsScript)
    ~AdsScript() override;

    using Banner = std::shared_ptr<PrimaryAds::BannerView>;
    using Interstitial_ = std::shared_ptr<PrimaryAds::InterstitialAd>;
    using Rewarded_ = std::shared_ptr<PrimaryAds::RewardedAd>;
    using Sender = PrimaryAds::BannerView;
    using Args = PrimaryAds::AdEventArgs;

    /// The single live ad manager; null until one is created.
    static inline AdsScript* instance = nullptr;

    SecondaryAdLoader* secondaryLoader = nullptr;

    // Switches: remote answers set them at once.
    bool AdsOn = true;
    bool PrimaryOn = true;
    bool PrimaryNative = true;  // held only

    // Start ids: editor-set, then replaced from the saved settings at creation.
    std::string MainBannerId, MainInterstitialID, MainRewardedID, MainNativeId, TarsiId;
    std::string MainBannerId01, MainInterstitialID01, MainRewardedID01;
    std::string MainBannerId02, MainInterstitialID02, MainRewardedID02;
    std::string TarsiId01, TarsiId02;
    std::string MainAppId, AppId;  // held only

    // Ids in use for slots 0, 1, 2: fixed for the run at creation.
    std::string BannerId, BannerId1, BannerId2;
    std::string InterstitialID, InterstitialID1, InterstitialID2;
    std::string RewardedID, RewardedID1, RewardedID2;
    std::string NativeId;  // held only

    // Values received from the last remote answer.
    std::string MainBannerId1, MainNativeId1, MainInterstitialID1, MainRewardedID1, TarsiId1;
    std::string MainBannerId11, MainInterstitialID11, MainRewardedID11;
    std::string MainBannerId12, MainInterstitialID12, MainRewardedID12;
    std::string privacyPolicy, moreApps;
    int EnableDelayForLevelSelectionLoadingPanel = 0;

    // Banner slots and their loaded flags (set by the slot's own handler, never cleared).
    Banner SmartBanner;
    Banner TopLeftBanner, TopLeftBanner1, TopLeftBanner2;
    Banner TopRightBanner, TopRightBanner1, TopRightBanner2;
    Banner TopCenterBanner, BottomLeftBanner, BottomRightBanner, BottomCenterBanner;
    Banner TopLeftLargeBanner, TopLeftLargeBanner1, TopLeftLargeBanner2;
    Banner TopRightLargeBanner;
    Banner BottomLeftLargeBanner, BottomLeftLargeBanner1, BottomLeftLargeBanner2;
    Banner BottomRightLargeBanner, BottomRightLargeBanner1, BottomRightLargeBanner2;
    bool SBanner = false;
    bool TLBanner = false, TLBanner1 = false, TLBanner2 = false;
    bool TRBanner = false, TRBanner1 = false, TRBanner2 = false;
    bool TCBanner = false, BLBanner = false, BRBanner = false, BCBanner = false;
    bool TLLBanner = false, TLLBanner1 = false, TLLBanner2 = false;
    bool TRLBanner = false;
    bool BLLBanner = false, BLLBanner1 = false, BLLBanner2 = false;
    bool BRLBanner = false, BRLBanner1 = false, BRLBanner2 = false;

    // Full-screen slots: they answer for themselves whether they have loaded.
    Interstitial_ Interstitial, Interstitial1, Interstitial2;
    Rewarded_ Rewarded, Rewarded1, Rewarded2;

    // Start-up and the remote answer.
    void onCreate() override;
    void ConfigureBool(const RemoteConfig::FetchResponse& response);
    void LoadAllAds();
    void LoadScene();

    // Requests (each alias only calls its operation).
    void RequestSmartBanner();
    void RequestTopLeftBanner();
    void RequestTopRightBanner();
    void RequestTopCenterBanner();
    void RequestBottomLeftBanner();
    void RequestBottomRightBanner();
    void RequestBottomCenterBanner();
    void RequestTopLeftLargeBanner();
    void RequestTopRightLargeBanner();
    void RequestBottomLeftLargeBanner();
    void RequestBottomRightLargeBanner();
    void RequestInterstitial();
    void RequestRewarded();
    void Request_SmartB() { RequestSmartBanner(); }
    void Request_TopLeftB() { RequestTopLeftBanner(); }
    void Request_TopRightB() { RequestTopRightBanner(); }
    void Request_TopCenterB() { RequestTopCenterBanner(); }
    void Request_BottomLeftB() { RequestBottomLeftBanner(); }
    void Request_BottomRightB() { RequestBottomRightBanner(); }
    void Request_BottomCenterB() { RequestBottomCenterBanner(); }
    void Request_TopLeftLargeB() { RequestTopLeftLargeBanner(); }
    void Request_TopRightLargeB() { RequestTopRightLargeBanner(); }
    void Request_BottomLeftLargeB() { RequestBottomLeftLargeBanner(); }
    void Request_BottomRightLargeB() { RequestBottomRightLargeBanner(); }
    void Request_Interstitial() { RequestInterstitial(); }
    void Request_Rewarded() { RequestRewarded(); }

    // Gated shows: only while the switches are on, and only a slot that has loaded.
    void Show_SmartB();
    virtual void Show_TopLeftB();
    virtual void Show_TopRightB();
    void Show_TopCenterB();
    void Show_BottomLeftB();
    void Show_BottomRightB();
    void Show_BottomCenterB();
    virtual void Show_TopLeftLargeB();
    void Show_TopRightLargeB();
    virtual void Show_BottomLeftLargeB();
    void Show_BottomRightLargeB();
    void Show_PrimaryOnlyTopBoth();

    // Direct shows of slot 0, whatever the switches say.
    void ShowSmartBanner();
    void ShowTopLeftBanner();
    void ShowTopRightBanner();
    void ShowTopCenterBanner();
    void ShowBottomLeftBanner();
    void ShowBottomRightBanner();
    void ShowBottomCenterBanner();
    void ShowTopLeftLargeBanner();
    void ShowTopRightLargeBanner();
    void ShowBottomLeftLargeBanner();
    void ShowBottomRightLargeBanner();

    // Hides always act.
    void HideSmartBanner();
    void HideTopLeftBanner();
    void HideTopRightBanner();
    void HideTopCenterBanner();
    void HideBottomLeftBanner();
    void HideBottomRightBanner();
    void HideBottomCenterBanner();
    void HideTopLeftLargeBanner();
    void HideTopRightLargeBanner();
    void HideBottomLeftLargeBanner();
    void HideBottomRightLargeBanner();
    void Hide_SmartB() { HideSmartBanner(); }
    virtual void Hide_TopLeftB() { HideTopLeftBanner(); }
    virtual void Hide_TopRightB() { HideTopRightBanner(); }
    void Hide_TopCenterB() { HideTopCenterBanner(); }
    void Hide_BottomLeftB() { HideBottomLeftBanner(); }
    void Hide_BottomRightB() { HideBottomRightBanner(); }
    void Hide_BottomCenterB() { HideBottomCenterBanner(); }
    virtual void Hide_TopLeftLargeB() { HideTopLeftLargeBanner(); }
    virtual void Hide_TopRightLargeB() { HideTopRightLargeBanner(); }
    virtual void Hide_BottomLeftLargeB() { HideBottomLeftLargeBanner(); }
    virtual void Hide_BottomRightLargeB() { HideBottomRightLargeBanner(); }
    void Gameplaybanner();
    void RemoveAllAds();

    // Full screen.
    virtual void Show_Interstitial();
    virtual void Show_Rewarded();
    void LevelComplete() { Show_Interstitial(); }
    void LevelPause() { Show_Interstitial(); }
    void LevelFail() { Show_Interstitial(); }
    void LevelReward() { Show_Rewarded(); }
    void ShowInterstitial();
    void ShowRewarded();
    void DestroyInterstitial();

    // Loaded handlers, one per banner slot.
    void HandleSBanner(Sender&, const Args&) { SBanner = true; }
    void HandleTLBanner(Sender&, const Args&) { TLBanner = true; }
    void HandleTLBanner1(Sender&, const Args&) { TLBanner1 = true; }
    void HandleTLBanner2(Sender&, const Args&) { TLBanner2 = true; }
    void HandleTRBanner(Sender&, const Args&) { TRBanner = true; }
    void HandleTRBanner1(Sender&, const Args&) { TRBanner1 = true; }
    void HandleTRBanner2(Sender&, const Args&) { TRBanner2 = true; }
    void HandleTCBanner(Sender&, const Args&) { TCBanner = true; }
    void HandleBLBanner(Sender&, const Args&) { BLBanner = true; }
    void HandleBRBanner(Sender&, const Args&) { BRBanner = true; }
    void HandleBCBanner(Sender&, const Args&) { BCBanner = true; }
    void HandleTLLBanner(Sender&, const Args&) { TLLBanner = true; }
    void HandleTLLBanner1(Sender&, const Args&) { TLLBanner1 = true; }
    void HandleTLLBanner2(Sender&, const Args&) { TLLBanner2 = true; }
    void HandleTRLBanner(Sender&, const Args&) { TRLBanner = true; }
    void HandleBLLBanner(Sender&, const Args&) { BLLBanner = true; }
    void HandleBLLBanner1(Sender&, const Args&) { BLLBanner1 = true; }
    void HandleBLLBanner2(Sender&, const Args&) { BLLBanner2 = true; }
    void HandleBRLBanner(Sender&, const Args&) { BRLBanner = true; }
    void HandleBRLBanner1(Sender&, const Args&) { BRLBanner1 = true; }
    void HandleBRLBanner2(Sender&, const Args&) { BRLBanner2 = true; }

private:
    using Handler = void (AdsScript::*)(Sender&, const Args&);
    void readSavedIds();
    void writeStartIdsToSettings();
    void copyStartIdsIntoUse();
    void readRemoteValues();
    void requestSlot(Banner& slot, const std::string& id, PrimaryAds::AdSize size,
                     PrimaryAds::AdPosition position, Handler handler, const char* logLine);
    template <class Ad> void requestFullScreen(std::shared_ptr<Ad>& slot, const std::string& id, const char* logLine);
    void showFirstLoaded(bool f0, bool f1, bool f2, Banner& v0, Banner& v1, Banner& v2);
    void showSingle(bool loaded, Banner& view);
    void fallBackToSecondary();

    int subscription_ = 0;
    /// Every view and ad object this manager has made; a new request replaces a slot's
    /// reference without destroying what was there.
    std::vector<std::shared_ptr<void>> owned_;
};

}  // namespace straddle
