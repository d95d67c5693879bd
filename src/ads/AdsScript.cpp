/*
 * Requests adverts at start-up, keeps them hidden, and shows or hides them when asked. Ids come
 * from saved settings and are copied into a set used for the whole run; a remote answer switches
 * adverts on at once but changes ids for the next launch. Many positions have three slots, and a
 * show picks the first one flagged as loaded. Shows written with an underscore obey the AdsOn and
 * PrimaryOn switches, while those without it act on slot 0 directly. Ids must be copied into use
 * before the first request.
 */
#include "ads/AdsScript.h"

#include "ads/SecondaryAdLoader.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/settings.h"
#include "state/keys.h"
#include "state/scenes.h"

namespace straddle {

using PrimaryAds::AdPosition;
using PrimaryAds::AdRequest;
using PrimaryAds::AdSize;
using RemoteConfig::Origin;
using RemoteConfig::ValueType;
namespace AppConfig = RemoteConfig::AppConfig;

STRADDLE_REGISTER(AdsScript) {
    type.field("secondaryLoader", &AdsScript::secondaryLoader);
    type.field("AdsOn", &AdsScript::AdsOn);
    type.field("PrimaryOn", &AdsScript::PrimaryOn);
    type.field("PrimaryNative", &AdsScript::PrimaryNative);
    type.field("MainBannerId", &AdsScript::MainBannerId);
    type.field("MainInterstitialID", &AdsScript::MainInterstitialID);
    type.field("MainRewardedID", &AdsScript::MainRewardedID);
    type.field("MainNativeId", &AdsScript::MainNativeId);
    type.field("TarsiId", &AdsScript::TarsiId);
    type.field("MainBannerId01", &AdsScript::MainBannerId01);
    type.field("MainInterstitialID01", &AdsScript::MainInterstitialID01);
    type.field("MainRewardedID01", &AdsScript::MainRewardedID01);
    type.field("MainBannerId02", &AdsScript::MainBannerId02);
    type.field("MainInterstitialID02", &AdsScript::MainInterstitialID02);
    type.field("MainRewardedID02", &AdsScript::MainRewardedID02);
    type.field("MainAppId", &AdsScript::MainAppId);
    // Read back by the automation script; the start-up overwrites them.
    type.field("BannerId", &AdsScript::BannerId);
    type.field("InterstitialID", &AdsScript::InterstitialID);
    type.field("RewardedID", &AdsScript::RewardedID);
    type.field("privacyPolicy", &AdsScript::privacyPolicy);
    type.field("moreApps", &AdsScript::moreApps);
    type.field("EnableDelayForLevelSelectionLoadingPanel", &AdsScript::EnableDelayForLevelSelectionLoadingPanel);

    type.operation("LoadAllAds", &AdsScript::LoadAllAds);
    // onCreate refers to this operation by its text name when it sets the timer, so the two
    // strings must stay the same.
    type.operation("LoadScene", &AdsScript::LoadScene);
    type.operation("RequestSmartBanner", &AdsScript::RequestSmartBanner);
    type.operation("RequestTopLeftBanner", &AdsScript::RequestTopLeftBanner);
    type.operation("RequestTopRightBanner", &AdsScript::RequestTopRightBanner);
    type.operation("RequestTopCenterBanner", &AdsScript::RequestTopCenterBanner);
    type.operation("RequestBottomLeftBanner", &AdsScript::RequestBottomLeftBanner);
    type.operation("RequestBottomRightBanner", &AdsScript::RequestBottomRightBanner);
    type.operation("RequestBottomCenterBanner", &AdsScript::RequestBottomCenterBanner);
    type.operation("RequestTopLeftLargeBanner", &AdsScript::RequestTopLeftLargeBanner);
    type.operation("RequestTopRightLargeBanner", &AdsScript::RequestTopRightLargeBanner);
    type.operation("RequestBottomLeftLargeBanner", &AdsScript::RequestBottomLeftLargeBanner);
    type.operation("RequestBottomRightLargeBanner", &AdsScript::RequestBottomRightLargeBanner);
    type.operation("RequestInterstitial", &AdsScript::RequestInterstitial);
    type.operation("RequestRewarded", &AdsScript::RequestRewarded);
    type.operation("Request_SmartB", &AdsScript::Request_SmartB);
    type.operation("Request_TopLeftB", &AdsScript::Request_TopLeftB);
    type.operation("Request_TopRightB", &AdsScript::Request_TopRightB);
    type.operation("Request_TopCenterB", &AdsScript::Request_TopCenterB);
    type.operation("Request_BottomLeftB", &AdsScript::Request_BottomLeftB);
    type.operation("Request_BottomRightB", &AdsScript::Request_BottomRightB);
    type.operation("Request_BottomCenterB", &AdsScript::Request_BottomCenterB);
    type.operation("Request_TopLeftLargeB", &AdsScript::Request_TopLeftLargeB);
    type.operation("Request_TopRightLargeB", &AdsScript::Request_TopRightLargeB);
    type.operation("Request_BottomLeftLargeB", &AdsScript::Request_BottomLeftLargeB);
    type.operation("Request_BottomRightLargeB", &AdsScript::Request_BottomRightLargeB);
    type.operation("Request_Interstitial", &AdsScript::Request_Interstitial);
    type.operation("Request_Rewarded", &AdsScript::Request_Rewarded);
    type.operation("Show_SmartB", &AdsScript::Show_SmartB);
    type.operation("Show_TopLeftB", &AdsScript::Show_TopLeftB);
    type.operation("Show_TopRightB", &AdsScript::Show_TopRightB);
    type.operation("Show_TopCenterB", &AdsScript::Show_TopCenterB);
    type.operation("Show_BottomLeftB", &AdsScript::Show_BottomLeftB);
    type.operation("Show_BottomRightB", &AdsScript::Show_BottomRightB);
    type.operation("Show_BottomCenterB", &AdsScript::Show_BottomCenterB);
    type.operation("Show_TopLeftLargeB", &AdsScript::Show_TopLeftLargeB);
    type.operation("Show_TopRightLargeB", &AdsScript::Show_TopRightLargeB);
    type.operation("Show_BottomLeftLargeB", &AdsScript::Show_BottomLeftLargeB);
    type.operation("Show_BottomRightLargeB", &AdsScript::Show_BottomRightLargeB);
    type.operation("Show_PrimaryOnlyTopBoth", &AdsScript::Show_PrimaryOnlyTopBoth);
    type.operation("ShowSmartBanner", &AdsScript::ShowSmartBanner);
    type.operation("ShowTopLeftBanner", &AdsScript::ShowTopLeftBanner);
    type.operation("ShowTopRightBanner", &AdsScript::ShowTopRightBanner);
    type.operation("ShowTopCenterBanner", &AdsScript::ShowTopCenterBanner);
    type.operation("ShowBottomLeftBanner", &AdsScript::ShowBottomLeftBanner);
    type.operation("ShowBottomRightBanner", &AdsScript::ShowBottomRightBanner);
    type.operation("ShowBottomCenterBanner", &AdsScript::ShowBottomCenterBanner);
    type.operation("ShowTopLeftLargeBanner", &AdsScript::ShowTopLeftLargeBanner);
    type.operation("ShowTopRightLargeBanner", &AdsScript::ShowTopRightLargeBanner);
    type.operation("ShowBottomLeftLargeBanner", &AdsScript::ShowBottomLeftLargeBanner);
    type.operation("ShowBottomRightLargeBanner", &AdsScript::ShowBottomRightLargeBanner);
    type.operation("HideSmartBanner", &AdsScript::HideSmartBanner);
    type.operation("HideTopLeftBanner", &AdsScript::HideTopLeftBanner);
    type.operation("HideTopRightBanner", &AdsScript::HideTopRightBanner);
    type.operation("HideTopCenterBanner", &AdsScript::HideTopCenterBanner);
    type.operation("HideBottomLeftBanner", &AdsScript::HideBottomLeftBanner);
    type.operation("HideBottomRightBanner", &AdsScript::HideBottomRightBanner);
    type.operation("HideBottomCenterBanner", &AdsScript::HideBottomCenterBanner);
    type.operation("HideTopLeftLargeBanner", &AdsScript::HideTopLeftLargeBanner);
    type.operation("HideTopRightLargeBanner", &AdsScript::HideTopRightLargeBanner);
    type.operation("HideBottomLeftLargeBanner", &AdsScript::HideBottomLeftLargeBanner);
    type.operation("HideBottomRightLargeBanner", &AdsScript::HideBottomRightLargeBanner);
    type.operation("Hide_SmartB", &AdsScript::Hide_SmartB);
    type.operation("Hide_TopLeftB", &AdsScript::Hide_TopLeftB);
    type.operation("Hide_TopRightB", &AdsScript::Hide_TopRightB);
    type.operation("Hide_TopCenterB", &AdsScript::Hide_TopCenterB);
    type.operation("Hide_BottomLeftB", &AdsScript::Hide_BottomLeftB);
    type.operation("Hide_BottomRightB", &AdsScript::Hide_BottomRightB);
    type.operation("Hide_BottomCenterB", &AdsScript::Hide_BottomCenterB);
    type.operation("Hide_TopLeftLargeB", &AdsScript::Hide_TopLeftLargeB);
    type.operation("Hide_TopRightLargeB", &AdsScript::Hide_TopRightLargeB);
    type.operation("Hide_BottomLeftLargeB", &AdsScript::Hide_BottomLeftLargeB);
    type.operation("Hide_BottomRightLargeB", &AdsScript::Hide_BottomRightLargeB);
    type.operation("Gameplaybanner", &AdsScript::Gameplaybanner);
    type.operation("RemoveAllAds", &AdsScript::RemoveAllAds);
    type.operation("Show_Interstitial", &AdsScript::Show_Interstitial);
    type.operation("Show_Rewarded", &AdsScript::Show_Rewarded);
    type.operation("LevelComplete", &AdsScript::LevelComplete);
    type.operation("LevelPause", &AdsScript::LevelPause);
    type.operation("LevelFail", &AdsScript::LevelFail);
    type.operation("LevelReward", &AdsScript::LevelReward);
    type.operation("ShowInterstitial", &AdsScript::ShowInterstitial);
    type.operation("ShowRewarded", &AdsScript::ShowRewarded);
    type.operation("DestroyInterstitial", &AdsScript::DestroyInterstitial);
}

// The registration is cleared when it still points here; if a newer object has taken over,
// destroying the older one must leave it in place. The subscription's callback captures this, so
// it has to be removed before the object goes away.
AdsScript::~AdsScript() {
    if (instance == this) instance = nullptr;
    if (subscription_) RemoteConfig::unsubscribeFetchCompleted(subscription_);
}

// ------------------------------------------------------------------ start-up

void AdsScript::onCreate() {
    // A start value of 0 means the ids have not been saved yet. The first launch saves the ids the
    // component came with and sets the value to 1; later launches skip that step, so ids saved
    // from a remote answer are not overwritten by the built-in ones.
    int start = Settings::getInt(keys::kStart);
    Log::info(std::to_string(start) + ": saved-settings values");
    if (start == 0) {
        Settings::setInt(keys::kStart, 1);
        writeStartIdsToSettings();
    }
    // Runs on the first launch too, where it reads back what was just written. From the second
    // launch on, the saved ids replace the component's own values.
    readSavedIds();

    // Types of the answer's keys: a key of another type reads as absent, its default below.
    for (const char* key : {"PrimaryOnSetting", "PrimaryNative", "AdsOnSetting"}) RemoteConfig::declare(key, ValueType::Bool);
    for (const char* key : {"AppId", "BannerId", "NativeId", "InterstitialID", "RewardedID", "TarsiId", "BannerId1",
                            "InterstitialID1", "RewardedID1", "BannerId2", "InterstitialID2", "RewardedID2",
                            "PrivacyPolicy", "MoreApps"})
        RemoteConfig::declare(key, ValueType::String);
    // The same constant names the remote key here and a saved setting in readRemoteValues. All
    // declarations come before the fetch, so the types are known when an answer arrives.
    RemoteConfig::declare(keys::kDelayLevelSelectionPanel, ValueType::Int);
    // Drops a subscription left from an earlier run of this method; otherwise one answer would be
    // handled twice.
    if (subscription_) RemoteConfig::unsubscribeFetchCompleted(subscription_);
    // Subscribed before the fetch starts, so that a quick answer cannot arrive with nobody
    // listening.
    subscription_ = RemoteConfig::subscribeFetchCompleted([this](const RemoteConfig::FetchResponse& r) { ConfigureBool(r); });
    RemoteConfig::fetch({}, {});

    // The latest object to start becomes the registered one, replacing an earlier one without
    // destroying it.
    instance = this;
    // The timer below changes the scene, and the adverts and slots held here must outlive that
    // change.
    gameObject().keepAcrossScenes();
    // Has to come before LoadAllAds, because the requests read BannerId, InterstitialID and their
    // numbered partners, not the Main fields.
    copyStartIdsIntoUse();
    PrimaryAds::initialize([] {});
    // Overrides any value set on the component. The shows that test AdsOn do nothing until it is
    // set again, which readRemoteValues does from AdsOnSetting. Loading is not held back by it:
    // LoadAllAds requests adverts either way, so they can be ready when the switch comes on.
    AdsOn = false;
    LoadAllAds();
    invokeLater("LoadScene", 3.0);
}

// Saves the eleven ids that readSavedIds reads back, under the same keys; a new id has to be added
// to both methods, to copyStartIdsIntoUse and to readRemoteValues. MainAppId is not saved.
void AdsScript::writeStartIdsToSettings() {
    Settings::setString(keys::kMainBannerId, MainBannerId);
    Settings::setString(keys::kMainNativeId, MainNativeId);
    Settings::setString(keys::kMainInterstitialId, MainInterstitialID);
    Settings::setString(keys::kMainRewardedId, MainRewardedID);
    Settings::setString(keys::kTarsiId, TarsiId);
    Settings::setString(keys::kMainBannerId01, MainBannerId01);
    Settings::setString(keys::kMainInterstitialId01, MainInterstitialID01);
    Settings::setString(keys::kMainRewardedId01, MainRewardedID01);
    Settings::setString(keys::kMainBannerId02, MainBannerId02);
    Settings::setString(keys::kMainInterstitialId02, MainInterstitialID02);
    Settings::setString(keys::kMainRewardedId02, MainRewardedID02);
}

void AdsScript::readSavedIds() {
    MainBannerId = Settings::getString(keys::kMainBannerId);
    MainNativeId = Settings::getString(keys::kMainNativeId);
    MainInterstitialID = Settings::getString(keys::kMainInterstitialId);
    MainRewardedID = Settings::getString(keys::kMainRewardedId);
    TarsiId = Settings::getString(keys::kTarsiId);
    MainBannerId01 = Settings::getString(keys::kMainBannerId01);
    MainInterstitialID01 = Settings::getString(keys::kMainInterstitialId01);
    MainRewardedID01 = Settings::getString(keys::kMainRewardedId01);
    MainBannerId02 = Settings::getString(keys::kMainBannerId02);
    MainInterstitialID02 = Settings::getString(keys::kMainInterstitialId02);
    MainRewardedID02 = Settings::getString(keys::kMainRewardedId02);
    // One saved value serves all three fields; there are no separate keys for the numbered copies.
    TarsiId01 = TarsiId;
    TarsiId02 = TarsiId;
}

// Separates the ids in use from the stored ones. Slot 0 has no digit, while slots 1 and 2 drop the
// zero: MainBannerId01 becomes BannerId1 and MainBannerId02 becomes BannerId2.
void AdsScript::copyStartIdsIntoUse() {
    BannerId = MainBannerId;
    NativeId = MainNativeId;
    InterstitialID = MainInterstitialID;
    RewardedID = MainRewardedID;
    AppId = MainAppId;
    BannerId1 = MainBannerId01;
    InterstitialID1 = MainInterstitialID01;
    RewardedID1 = MainRewardedID01;
    BannerId2 = MainBannerId02;
    InterstitialID2 = MainInterstitialID02;
    RewardedID2 = MainRewardedID02;
}

// Creates fifteen banner views, three for each of five positions, and three interstitials. The
// smart, top-centre, small bottom and top-right large banners and the rewarded adverts are not
// requested here, so they need a request of their own before they can be shown.
void AdsScript::LoadAllAds() {
    RequestTopLeftBanner();
    RequestTopRightBanner();
    RequestTopLeftLargeBanner();
    RequestBottomLeftLargeBanner();
    RequestBottomRightLargeBanner();
    RequestInterstitial();
}

void AdsScript::LoadScene() { Scenes::load(scenes::kMainMenu); }

// ------------------------------------------------------------------ the remote answer

void AdsScript::ConfigureBool(const RemoteConfig::FetchResponse& response) {
    // Values change just for a remote origin. With default or cached settings the method only
    // logs, so AdsOn keeps the value it had, which after onCreate is false.
    switch (response.origin) {
        case Origin::Default:
            Log::info("No settings loaded this session; using default values.");
            return;
        case Origin::Cached:
            Log::info("No settings loaded this session; using cached values from a previous session.");
            return;
        case Origin::Remote:
            Log::info("New settings loaded this session; update values accordingly.");
            readRemoteValues();
            return;
    }
}

void AdsScript::readRemoteValues() {
    MainAppId = AppConfig::getString("AppId", "");
    // These switches take effect at once, unlike the ids below: the next gated show already sees
    // the new AdsOn and PrimaryOn. An absent key reads as false and so turns its switch off.
    PrimaryOn = AppConfig::getBool("PrimaryOnSetting", false);
    PrimaryNative = AppConfig::getBool("PrimaryNative", false);
    AdsOn = AppConfig::getBool("AdsOnSetting", false);
    // The trailing 1 marks the remote copy, not the slot: MainBannerId1 is slot 0, MainBannerId11
    // is slot 1 and MainBannerId12 is slot 2. They are saved under kMainBannerId, kMainBannerId01
    // and kMainBannerId02. An absent key takes the default given here, and that default replaces
    // the saved id.
    MainBannerId1 = AppConfig::getString("BannerId", "");
    MainNativeId1 = AppConfig::getString("NativeId", "");
    MainInterstitialID1 = AppConfig::getString("InterstitialID", "");
    MainRewardedID1 = AppConfig::getString("RewardedID", "");
    TarsiId1 = AppConfig::getString("TarsiId", "");
    MainBannerId11 = AppConfig::getString("BannerId1", "");
    MainInterstitialID11 = AppConfig::getString("InterstitialID1", "");
    MainRewardedID11 = AppConfig::getString("RewardedID1", "");
    MainBannerId12 = AppConfig::getString("BannerId2", "");
    MainInterstitialID12 = AppConfig::getString("InterstitialID2", "");
    MainRewardedID12 = AppConfig::getString("RewardedID2", "");

    // The next launch's ids; the ids in use stay as they are for this run.
    Settings::setString(keys::kMainBannerId, MainBannerId1);
    Settings::setString(keys::kMainNativeId, MainNativeId1);
    Settings::setString(keys::kMainInterstitialId, MainInterstitialID1);
    Settings::setString(keys::kMainRewardedId, MainRewardedID1);
    Settings::setString(keys::kMainBannerId01, MainBannerId11);
    Settings::setString(keys::kMainInterstitialId01, MainInterstitialID11);
    Settings::setString(keys::kMainRewardedId01, MainRewardedID11);
    Settings::setString(keys::kMainBannerId02, MainBannerId12);
    Settings::setString(keys::kMainInterstitialId02, MainInterstitialID12);
    Settings::setString(keys::kMainRewardedId02, MainRewardedID12);
    Settings::setString(keys::kTarsiId, TarsiId1);

    Settings::setInt(keys::kDelayButtonsOnDialogs, 0);
    Settings::setInt(keys::kDelayLevelSelectionPanel, 1);
    privacyPolicy = AppConfig::getString("PrivacyPolicy", "");
    moreApps = AppConfig::getString("MoreApps", "");
    EnableDelayForLevelSelectionLoadingPanel = AppConfig::getInt(keys::kDelayLevelSelectionPanel, 0);
    Settings::setString(keys::kPrivacyPolicy, privacyPolicy);
    Settings::setString(keys::kMoreApps, moreApps);
    // Has to stay after the write of 1 above, since the last write is the one kept. The saved
    // value is the fetched number, or 0 when the key is absent.
    Settings::setInt(keys::kDelayLevelSelectionPanel, EnableDelayForLevelSelectionLoadingPanel);
}

// ------------------------------------------------------------------ requests

void AdsScript::requestSlot(Banner& slot, const std::string& id, AdSize size, AdPosition position, Handler handler,
                            const char* logLine) {
    // Replaces whatever the slot held; owned_ gets its own handle to the new view. The handler is
    // attached before loadAd so that an immediate load is not missed. The final hide keeps the
    // view off screen until a show method asks for it, even though loading has begun.
    slot = PrimaryAds::BannerView::create(id, size, position);
    owned_.push_back(slot);
    slot->onAdLoaded([this, handler](Sender& sender, const Args& args) { (this->*handler)(sender, args); });
    slot->loadAd(AdRequest{});
    if (logLine) Log::info(logLine);
    slot->hide();
}

// The full-screen counterpart of requestSlot, for interstitial and rewarded adverts alike. No load
// handler is attached, because the show methods ask isLoaded at the moment of showing. owned_
// shares ownership, so an advert stays alive after its slot is given a new one. The log line is
// written without a null test, so callers must pass one.
template <class Ad> void AdsScript::requestFullScreen(std::shared_ptr<Ad>& slot, const std::string& id, const char* logLine) {
    slot = Ad::create(id);
    owned_.push_back(slot);
    slot->loadAd(AdRequest{});
    Log::info(logLine);
}

// A single view with no numbered partners. It sits at the same Top position as the top-centre
// banner.
void AdsScript::RequestSmartBanner() {
    requestSlot(SmartBanner, BannerId, AdSize::SmartBanner, AdPosition::Top, &AdsScript::HandleSBanner, nullptr);
}

// Three views for one corner, each with its own id, so that a show can use slot 1 or 2 when slot 0
// has not loaded. Each needs its own handler, because the loaded flags are kept per slot.
void AdsScript::RequestTopLeftBanner() {
    requestSlot(TopLeftBanner, BannerId, AdSize::Banner, AdPosition::TopLeft, &AdsScript::HandleTLBanner, "requestTopLeftBanner");
    requestSlot(TopLeftBanner1, BannerId1, AdSize::Banner, AdPosition::TopLeft, &AdsScript::HandleTLBanner1, nullptr);
    requestSlot(TopLeftBanner2, BannerId2, AdSize::Banner, AdPosition::TopLeft, &AdsScript::HandleTLBanner2, nullptr);
}

void AdsScript::RequestTopRightBanner() {
    requestSlot(TopRightBanner, BannerId, AdSize::Banner, AdPosition::TopRight, &AdsScript::HandleTRBanner, "requestTopRightBanner");
    requestSlot(TopRightBanner1, BannerId1, AdSize::Banner, AdPosition::TopRight, &AdsScript::HandleTRBanner1, "requestTopRightBanner1");
    requestSlot(TopRightBanner2, BannerId2, AdSize::Banner, AdPosition::TopRight, &AdsScript::HandleTRBanner2, "requestTopRightBanner2");
}

void AdsScript::RequestTopCenterBanner() {
    requestSlot(TopCenterBanner, BannerId, AdSize::Banner, AdPosition::Top, &AdsScript::HandleTCBanner, nullptr);
}

void AdsScript::RequestBottomLeftBanner() {
    requestSlot(BottomLeftBanner, BannerId, AdSize::Banner, AdPosition::BottomLeft, &AdsScript::HandleBLBanner, nullptr);
}

void AdsScript::RequestBottomRightBanner() {
    requestSlot(BottomRightBanner, BannerId, AdSize::Banner, AdPosition::BottomRight, &AdsScript::HandleBRBanner, nullptr);
}

void AdsScript::RequestBottomCenterBanner() {
    requestSlot(BottomCenterBanner, BannerId, AdSize::Banner, AdPosition::Bottom, &AdsScript::HandleBCBanner, nullptr);
}

void AdsScript::RequestTopLeftLargeBanner() {
    // All three slots ask for the slot-0 id.
    requestSlot(TopLeftLargeBanner, BannerId, AdSize::MediumRectangle, AdPosition::TopLeft, &AdsScript::HandleTLLBanner, "requestTopLeftLargeBanner");
    requestSlot(TopLeftLargeBanner1, BannerId, AdSize::MediumRectangle, AdPosition::TopLeft, &AdsScript::HandleTLLBanner1, "requestTopLeftLargeBanner1");
    requestSlot(TopLeftLargeBanner2, BannerId, AdSize::MediumRectangle, AdPosition::TopLeft, &AdsScript::HandleTLLBanner2, "requestTopLeftLargeBanner2");
}

void AdsScript::RequestTopRightLargeBanner() {
    requestSlot(TopRightLargeBanner, BannerId, AdSize::MediumRectangle, AdPosition::TopRight, &AdsScript::HandleTRLBanner, nullptr);
}

// Unlike the top-left rectangles, these three use three different ids.
void AdsScript::RequestBottomLeftLargeBanner() {
    requestSlot(BottomLeftLargeBanner, BannerId, AdSize::MediumRectangle, AdPosition::BottomLeft, &AdsScript::HandleBLLBanner, "requestBottomLeftLargeBanner");
    requestSlot(BottomLeftLargeBanner1, BannerId1, AdSize::MediumRectangle, AdPosition::BottomLeft, &AdsScript::HandleBLLBanner1, "requestBottomLeftLargeBanner1");
    requestSlot(BottomLeftLargeBanner2, BannerId2, AdSize::MediumRectangle, AdPosition::BottomLeft, &AdsScript::HandleBLLBanner2, "requestBottomLeftLargeBanner2");
}

void AdsScript::RequestBottomRightLargeBanner() {
    requestSlot(BottomRightLargeBanner, BannerId, AdSize::MediumRectangle, AdPosition::BottomRight, &AdsScript::HandleBRLBanner, nullptr);
    requestSlot(BottomRightLargeBanner1, BannerId1, AdSize::MediumRectangle, AdPosition::BottomRight, &AdsScript::HandleBRLBanner1, nullptr);
    requestSlot(BottomRightLargeBanner2, BannerId2, AdSize::MediumRectangle, AdPosition::BottomRight, &AdsScript::HandleBRLBanner2, nullptr);
}

// Replaces all three slots, including any that hold a loaded advert not yet shown. It runs at
// start-up and again after a show, so the next advert is loading well before it is needed.
void AdsScript::RequestInterstitial() {
    requestFullScreen(Interstitial, InterstitialID, "requestInterstitial");
    requestFullScreen(Interstitial1, InterstitialID1, "requestInterstitial1");
    requestFullScreen(Interstitial2, InterstitialID2, "requestInterstitial2");
}

// Not part of LoadAllAds; ShowRewarded calls it to prepare the next advert.
void AdsScript::RequestRewarded() {
    requestFullScreen(Rewarded, RewardedID, "requestRewarded");
    requestFullScreen(Rewarded1, RewardedID1, "requestRewarded1");
    requestFullScreen(Rewarded2, RewardedID2, "requestRewarded2");
}

// ------------------------------------------------------------------ banner shows

void AdsScript::showFirstLoaded(bool f0, bool f1, bool f2, Banner& v0, Banner& v1, Banner& v2) {
    if (!AdsOn) return;
    // Picks the lowest-numbered slot whose flag is set. With f0 false and f1 and f2 true, the
    // choice is v1, and v2 stays hidden even if v1 turns out to be empty. With no flag set nothing
    // happens. The flags and views are paired by position, so callers must pass both in slot
    // order.
    Banner* first = f0 ? &v0 : f1 ? &v1 : f2 ? &v2 : nullptr;
    if (!first || !PrimaryOn) return;  // later slots are not tried
    if (*first) (*first)->show();
}

// The one-slot form of showFirstLoaded: both switches, the loaded flag and a view are all needed.
// The view is tested last because a position that was never requested has none.
void AdsScript::showSingle(bool loaded, Banner& view) {
    if (AdsOn && loaded && PrimaryOn && view) view->show();
}

namespace {
// Tests neither AdsOn, PrimaryOn nor a loaded flag; an empty handle, as before the first request,
// is skipped.
void showView(const AdsScript::Banner& v) {
    if (v) v->show();
}
// Hiding does not depend on the switches either, so banners can still be taken down after AdsOn
// goes false.
void hideView(const AdsScript::Banner& v) {
    if (v) v->hide();
}
}  // namespace

void AdsScript::Show_TopLeftB() { showFirstLoaded(TLBanner, TLBanner1, TLBanner2, TopLeftBanner, TopLeftBanner1, TopLeftBanner2); }
void AdsScript::Show_TopRightB() {
    Log::info("ShowTop");
    showFirstLoaded(TRBanner, TRBanner1, TRBanner2, TopRightBanner, TopRightBanner1, TopRightBanner2);
}
void AdsScript::Show_TopLeftLargeB() {
    showFirstLoaded(TLLBanner, TLLBanner1, TLLBanner2, TopLeftLargeBanner, TopLeftLargeBanner1, TopLeftLargeBanner2);
}
void AdsScript::Show_BottomLeftLargeB() {
    showFirstLoaded(BLLBanner, BLLBanner1, BLLBanner2, BottomLeftLargeBanner, BottomLeftLargeBanner1, BottomLeftLargeBanner2);
}
void AdsScript::Show_BottomRightLargeB() {
    showFirstLoaded(BRLBanner, BRLBanner1, BRLBanner2, BottomRightLargeBanner, BottomRightLargeBanner1, BottomRightLargeBanner2);
}
// Handles the two corners independently: the right may show slot 2 while the left shows slot 0,
// and a corner with nothing loaded does not hold up the other.
void AdsScript::Show_PrimaryOnlyTopBoth() {
    showFirstLoaded(TRBanner, TRBanner1, TRBanner2, TopRightBanner, TopRightBanner1, TopRightBanner2);
    showFirstLoaded(TLBanner, TLBanner1, TLBanner2, TopLeftBanner, TopLeftBanner1, TopLeftBanner2);
}

// This and the five methods after it serve positions that have a single slot, so there is no later
// slot to turn to.
void AdsScript::Show_SmartB() { showSingle(SBanner, SmartBanner); }
void AdsScript::Show_TopCenterB() { showSingle(TCBanner, TopCenterBanner); }
void AdsScript::Show_BottomLeftB() { showSingle(BLBanner, BottomLeftBanner); }
void AdsScript::Show_BottomRightB() { showSingle(BRBanner, BottomRightBanner); }
void AdsScript::Show_BottomCenterB() { showSingle(BCBanner, BottomCenterBanner); }
void AdsScript::Show_TopRightLargeB() { showSingle(TRLBanner, TopRightLargeBanner); }

// From here to the large bottom-right banner, the shows go straight to slot 0 and ignore the
// switches. Where a position has three slots, the other two are left alone.
void AdsScript::ShowSmartBanner() { showView(SmartBanner); }
void AdsScript::ShowTopLeftBanner() { showView(TopLeftBanner); }
void AdsScript::ShowTopRightBanner() { showView(TopRightBanner); }
void AdsScript::ShowTopCenterBanner() { showView(TopCenterBanner); }
void AdsScript::ShowBottomLeftBanner() { showView(BottomLeftBanner); }
void AdsScript::ShowBottomRightBanner() { showView(BottomRightBanner); }
void AdsScript::ShowBottomCenterBanner() { showView(BottomCenterBanner); }
void AdsScript::ShowTopLeftLargeBanner() { showView(TopLeftLargeBanner); }
void AdsScript::ShowTopRightLargeBanner() { showView(TopRightLargeBanner); }
void AdsScript::ShowBottomLeftLargeBanner() { showView(BottomLeftLargeBanner); }
void AdsScript::ShowBottomRightLargeBanner() { showView(BottomRightLargeBanner); }

// ------------------------------------------------------------------ hides

void AdsScript::HideSmartBanner() { hideView(SmartBanner); }
// Hides all three slots because nothing records which one was shown, and more than one can be
// visible. If slot 1 is shown first and slot 0 loads later, the next Show_TopLeftB shows slot 0
// without hiding slot 1.
void AdsScript::HideTopLeftBanner() {
    hideView(TopLeftBanner);
    hideView(TopLeftBanner1);
    hideView(TopLeftBanner2);
}
void AdsScript::HideTopRightBanner() {
    hideView(TopRightBanner);
    hideView(TopRightBanner1);
    hideView(TopRightBanner2);
}
void AdsScript::HideTopCenterBanner() { hideView(TopCenterBanner); }
void AdsScript::HideBottomLeftBanner() { hideView(BottomLeftBanner); }
void AdsScript::HideBottomRightBanner() { hideView(BottomRightBanner); }
void AdsScript::HideBottomCenterBanner() { hideView(BottomCenterBanner); }
void AdsScript::HideTopLeftLargeBanner() { hideView(TopLeftLargeBanner); }  // slot 0 only
void AdsScript::HideTopRightLargeBanner() { hideView(TopRightLargeBanner); }
// Covers the three slots that Show_BottomLeftLargeB chooses from.
void AdsScript::HideBottomLeftLargeBanner() {
    hideView(BottomLeftLargeBanner);
    hideView(BottomLeftLargeBanner1);
    hideView(BottomLeftLargeBanner2);
}
void AdsScript::HideBottomRightLargeBanner() {
    hideView(BottomRightLargeBanner);
    hideView(BottomRightLargeBanner1);
    hideView(BottomRightLargeBanner2);
}

// Clears both top corners, all six views; despite the name, it shows nothing.
void AdsScript::Gameplaybanner() {
    HideTopLeftBanner();
    HideTopRightBanner();
}

// Hides five small-banner positions and destroys nothing, so a later show can bring them back. The
// smart, bottom-centre and large banners and the full-screen adverts are not touched.
void AdsScript::RemoveAllAds() {
    HideTopLeftBanner();
    HideTopRightBanner();
    HideTopCenterBanner();
    HideBottomLeftBanner();
    HideBottomRightBanner();
}

// ------------------------------------------------------------------ full screen

void AdsScript::Show_Interstitial() {
    if (!AdsOn) return;
    // Tries the slots in order and tests each handle before asking isLoaded, since a slot is empty
    // until requested. If slot 0 is still loading and slots 1 and 2 are ready, slot 1 is picked.
    // The copy shares ownership of the chosen advert.
    Interstitial_ picked = Interstitial && Interstitial->isLoaded()     ? Interstitial
                           : Interstitial1 && Interstitial1->isLoaded() ? Interstitial1
                           : Interstitial2 && Interstitial2->isLoaded() ? Interstitial2
                                                                        : nullptr;
    if (!picked) {
        fallBackToSecondary();  // whatever PrimaryOn says
        return;
    }
    // With a primary advert ready but PrimaryOn false, the call ends here: nothing is shown, the
    // secondary loader is not used, and the loaded adverts stay in their slots.
    if (!PrimaryOn) return;
    // The show has to come before the new request, which puts fresh, still loading adverts into
    // all three slots.
    picked->show();
    RequestInterstitial();
}

// Goes straight to the secondary loader when AdsOn is set; PrimaryOn and the three Rewarded slots
// play no part.
void AdsScript::Show_Rewarded() {
    if (!AdsOn) return;
    fallBackToSecondary();
}

void AdsScript::fallBackToSecondary() {
    SecondaryAdLoader& loader = need(secondaryLoader, "secondaryLoader");
    // onCreate does not initialise this loader, so each fallback does it before asking for an
    // advert.
    loader.InitializeAds();
    loader.LoadInerstitialAd(0);
}

// Uses slot 0 without testing the switches. New adverts are requested whether or not one was
// shown, so a call made too early still replaces all three slots.
void AdsScript::ShowInterstitial() {
    if (Interstitial && Interstitial->isLoaded()) Interstitial->show();
    RequestInterstitial();
}

// If nothing has requested rewarded adverts before, the first call shows nothing and just starts
// the loading; a later call can show slot 0 once it has loaded.
void AdsScript::ShowRewarded() {
    if (Rewarded && Rewarded->isLoaded()) Rewarded->show();
    RequestRewarded();
}

// Acts on slot 0 alone. The slot keeps its handle until the next RequestInterstitial replaces it.
void AdsScript::DestroyInterstitial() {
    if (Interstitial) Interstitial->destroy();
}

}  // namespace straddle
