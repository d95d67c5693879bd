// The ad manager's start-up, the remote answer by origin, and ids that wait for the next launch.
#include "ads/launch.h"

namespace straddle {
namespace {

using testing::Launch;
using testing::Launches;

// Saved-settings keys, paired by index with kEditorIds: entry 5, "MainBannerId01", must hold
// "banner-1". Both arrays have to keep the same length and order.
const char* kIdKeys[] = {"MainBannerId", "MainNativeId", "MainInterstitialID", "MainRewardedID", "TarsiId",
                         "MainBannerId01", "MainInterstitialID01", "MainRewardedID01",
                         "MainBannerId02", "MainInterstitialID02", "MainRewardedID02"};
const char* kEditorIds[] = {"banner-0", "native-0", "inter-0", "rewarded-0", "game-7", "banner-1",
                            "inter-1", "rewarded-1", "banner-2", "inter-2", "rewarded-2"};

// Every id here differs from the others and from the editor's, so a value stored under the wrong
// key shows up. The answer's names are not the saved ones: "BannerId1" is saved as
// "MainBannerId01". EnableDelayForbuttonsOnDialogs is left out and must therefore be saved as 0.
const char* kFullAnswer = R"({"AppId": "app-2", "PrimaryOnSetting": true, "PrimaryNative": true,
  "AdsOnSetting": true, "BannerId": "banner-new", "NativeId": "native-new", "InterstitialID": "inter-new",
  "RewardedID": "rewarded-new", "TarsiId": "game-new", "BannerId1": "banner-new1",
  "InterstitialID1": "inter-new1", "RewardedID1": "rewarded-new1", "BannerId2": "banner-new2",
  "InterstitialID2": "inter-new2", "RewardedID2": "rewarded-new2",
  "PrivacyPolicy": "https://example.org/privacy", "MoreApps": "market://search?q=pub",
  "EnableDelayForLevelSelectionLoadingPanel": 3})";

using StartupTest = Launches;

TEST_F(StartupTest, FirstLaunchWithoutAnAnswerSavesTheEditorIdsKeepsAdsOffAndMovesOnAfterThreeSeconds) {
    Launch& app = launch();
    // The number in front is the "start" setting as found at launch; it is raised to 1 during this
    // run, so the next launch logs "1:".
    EXPECT_TRUE(logged("0: saved-settings values"));
    EXPECT_EQ(Settings::getInt("start"), 1);
    for (size_t i = 0; i < std::size(kIdKeys); ++i) EXPECT_EQ(Settings::getString(kIdKeys[i]), kEditorIds[i]) << kIdKeys[i];
    AdsScript& ads = app.ads();
    EXPECT_EQ(ads.TarsiId02, "game-7");
    EXPECT_EQ(ads.AppId, "app-1");
    EXPECT_TRUE(ads.gameObject().keptAcrossScenes());

    app.untilAnswered();
    // Waiting for the answer has already used up some time, so only the remainder up to 2.9 s on
    // the clock is added. The 0.1 s further down then crosses the three-second mark.
    app.seconds(2.9 - app.rt().realClock());
    EXPECT_TRUE(logged("No settings loaded this session; using default values."));
    EXPECT_FALSE(ads.AdsOn);
    ASSERT_TRUE(ads.TLBanner);  // loaded, yet shown by nothing while ads are off
    ads.Show_TopLeftB();
    ads.Show_Interstitial();
    app.frames(1);
    EXPECT_FALSE(visible(ads.TopLeftBanner));
    EXPECT_FALSE(ads.Interstitial->isShowing());
    // With ads off, the refused interstitial must not fall back to the secondary network either.
    EXPECT_EQ(app.services().ads().secondaryInitializeRequests(), 0);
    EXPECT_EQ(app.rt().scene()->buildIndex(), 0);
    app.seconds(0.1);
    EXPECT_EQ(app.rt().scene()->buildIndex(), 1);
    // The same object as before the scene change, not a second manager built by the new scene.
    EXPECT_EQ(AdsScript::instance, &ads);  // it came along
}

TEST_F(StartupTest, FirstRequestsComeInOrderWithTheirLogLines) {
    launch();
    std::vector<std::string> expected = {"requestTopLeftBanner", "requestTopRightBanner", "requestTopRightBanner1",
                                         "requestTopRightBanner2", "requestTopLeftLargeBanner", "requestTopLeftLargeBanner1",
                                         "requestTopLeftLargeBanner2", "requestBottomLeftLargeBanner",
                                         "requestBottomLeftLargeBanner1", "requestBottomLeftLargeBanner2",
                                         "requestInterstitial", "requestInterstitial1", "requestInterstitial2"};
    std::vector<std::string> seen;
    // Each recorded line starts with its level letter and a space. Searching only at position 0
    // makes this a prefix test, and substr(2) drops the "I ".
    for (auto& line : LogSink::get().recent())
        if (line.rfind("I request", 0) == 0) seen.push_back(line.substr(2));
    EXPECT_EQ(seen, expected);
    AdsScript& ads = current_->ads();
    // The bottom-right slots have no line of their own in the list above, so the field shows that
    // the banner was created and is still hidden.
    EXPECT_TRUE(ads.BottomRightLargeBanner2 && !ads.BottomRightLargeBanner2->isVisible());
    EXPECT_FALSE(ads.SmartBanner);  // not among the first requests
}

TEST_F(StartupTest, ARemoteAnswerActsOnSwitchesAtOnceAndOnIdsAtTheNextLaunch) {
    std::string remote = remoteFile(kFullAnswer);
    {
        Launch& app = launch(remote);
        app.untilAnswered();
        AdsScript& ads = app.ads();
        EXPECT_TRUE(logged("New settings loaded this session; update values accordingly."));
        EXPECT_TRUE(ads.AdsOn);
        EXPECT_TRUE(ads.PrimaryOn);
        EXPECT_EQ(ads.BannerId, "banner-0");  // still this run's id
        // The new id waits in a separate field and in the settings, while BannerId keeps serving
        // the banners already requested.
        EXPECT_EQ(ads.MainBannerId1, "banner-new");
        EXPECT_EQ(ads.privacyPolicy, "https://example.org/privacy");
        EXPECT_EQ(Settings::getString("MainBannerId"), "banner-new");
        EXPECT_EQ(Settings::getString("TarsiId"), "game-new");
        EXPECT_EQ(Settings::getString("MoreApps"), "market://search?q=pub");
        // The answer has no such key, and an absent number is saved as 0.
        EXPECT_EQ(Settings::getInt("EnableDelayForbuttonsOnDialogs"), 0);
        EXPECT_EQ(Settings::getInt("EnableDelayForLevelSelectionLoadingPanel"), 3);
    }
    Launch& next = launch(remote);
    AdsScript& ads = next.ads();
    EXPECT_TRUE(logged("1: saved-settings values"));
    // Checked without waiting for an answer: the ids are read from the saved settings at start-up.
    EXPECT_EQ(ads.BannerId, "banner-new");
    EXPECT_EQ(ads.InterstitialID2, "inter-new2");
    EXPECT_EQ(ads.TarsiId01, "game-new");
    EXPECT_EQ(next.loader()._gameId, "game-new");
}

TEST_F(StartupTest, EveryIdAndLinkOfTheAnswerServesTheNextLaunchFromItsOwnKey) {
    std::string remote = remoteFile(kFullAnswer);
    launch(remote).untilAnswered();
    Launch& next = launch();  // no answer this time: only what was saved counts
    AdsScript& ads = next.ads();
    // Pairs each field used for requests with its value from the answer, so two swapped keys fail
    // on both fields.
    const std::pair<const std::string*, const char*> inUse[] = {
        {&ads.BannerId, "banner-new"},         {&ads.NativeId, "native-new"},
        {&ads.InterstitialID, "inter-new"},    {&ads.RewardedID, "rewarded-new"},
        {&ads.TarsiId, "game-new"},            {&ads.BannerId1, "banner-new1"},
        {&ads.InterstitialID1, "inter-new1"},  {&ads.RewardedID1, "rewarded-new1"},
        {&ads.BannerId2, "banner-new2"},       {&ads.InterstitialID2, "inter-new2"},
        {&ads.RewardedID2, "rewarded-new2"},
    };
    for (auto& [field, want] : inUse) EXPECT_EQ(*field, want);
    // The banner and interstitial objects must have been built with the new ids, not just the
    // fields filled.
    EXPECT_EQ(ads.TopLeftBanner1->adUnitId(), "banner-new1");
    EXPECT_EQ(ads.Interstitial2->adUnitId(), "inter-new2");
    EXPECT_EQ(next.loader()._gameId, "game-new");
    EXPECT_EQ(Settings::getString("PrivacyPolicy"), "https://example.org/privacy");
    EXPECT_EQ(Settings::getString("MoreApps"), "market://search?q=pub");
}

TEST_F(StartupTest, AbsentKeysTakeTheirAbsentValues) {
    struct Case {
        const char* answer;
        bool adsOn;
        int delayPanel;
    };
    // The settings carry over from case to case, since only the remote file changes. The delay
    // goes 0, 0, 2, and each answer rewrites what the one before it saved.
    for (const Case& c : {Case{R"({"AdsOnSetting": true})", true, 0}, Case{R"({"BannerId": "b"})", false, 0},
                          Case{R"({"EnableDelayForLevelSelectionLoadingPanel": 2})", false, 2}}) {
        Launch& app = launch(remoteFile(c.answer));
        app.untilAnswered();
        EXPECT_EQ(app.ads().AdsOn, c.adsOn) << c.answer;
        EXPECT_FALSE(app.ads().PrimaryOn) << c.answer;
        EXPECT_EQ(Settings::getInt("EnableDelayForLevelSelectionLoadingPanel"), c.delayPanel) << c.answer;
        EXPECT_EQ(Settings::getInt("EnableDelayForbuttonsOnDialogs"), 0) << c.answer;
    }
    // The first launch had saved "inter-0" here. An id missing from a new answer is saved as an
    // empty text and does not keep its old value.
    EXPECT_EQ(Settings::getString("MainInterstitialID"), "");  // emptied by the last answer
}

TEST_F(StartupTest, ACachedAnswerChangesNoFieldAndNoSetting) {
    std::string remote = remoteFile(kFullAnswer);
    launch(remote).untilAnswered();
    // Differs from the cached answer, so writing the cache back to the settings would be noticed.
    Settings::setString("PrivacyPolicy", "https://example.org/kept");
    std::filesystem::remove(remote);  // the next fetch fails; the cache of the last one serves
    Launch& app = launch(remote);
    app.untilAnswered();
    EXPECT_TRUE(logged("No settings loaded this session; using cached values from a previous session."));
    // Stays off although the cached answer has "AdsOnSetting": true; only an answer fetched in
    // this session switches ads on.
    EXPECT_FALSE(app.ads().AdsOn);
    EXPECT_TRUE(app.ads().PrimaryOn);
    // The fields for the next launch's ids are filled by a new answer only, while the ids saved
    // earlier stay in the settings.
    EXPECT_EQ(app.ads().MainBannerId1, "");
    EXPECT_EQ(app.ads().privacyPolicy, "");
    EXPECT_EQ(Settings::getString("PrivacyPolicy"), "https://example.org/kept");
    EXPECT_EQ(Settings::getString("MainBannerId"), "banner-new");
}

TEST_F(StartupTest, AWronglyTypedKeyReadsAsItsDefaultAndTheRestOfTheAnswerIsUsed) {
    struct Case {
        const char* answer;
        const char* error;
    };
    // The number check goes by the JSON type, not the value: both the text "1" and the fraction
    // form 1.0 are refused where 1 would be accepted.
    const Case cases[] = {
        {R"({"AdsOnSetting": "yes", "BannerId": "b"})",
         "remote-config: \"AdsOnSetting\" is not a boolean; read as absent (its default)"},
        {R"({"AdsOnSetting": true, "BannerId": "b", "EnableDelayForLevelSelectionLoadingPanel": "1"})",
         "remote-config: \"EnableDelayForLevelSelectionLoadingPanel\" is not a whole number; read as absent (its default)"},
        {R"({"AdsOnSetting": true, "BannerId": "b", "EnableDelayForLevelSelectionLoadingPanel": 1.0})",
         "remote-config: \"EnableDelayForLevelSelectionLoadingPanel\" is not a whole number; read as absent (its default)"},
        {R"({"AdsOnSetting": true, "BannerId": "b", "MoreApps": 5})",
         "remote-config: \"MoreApps\" is not a text; read as absent (its default)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case needs a first launch with no saved ids and no cached answer. The log is
        // emptied as well because the error counts below must cover this case alone.
        std::filesystem::remove_all(data());
        LogSink::get().forget();
        Launch& app = launch(remoteFile(c.answer));
        app.untilAnswered();
        EXPECT_TRUE(logged("New settings loaded this session; update values accordingly."));
        EXPECT_EQ(count('E', c.error), 1);
        // The bad key is the sole error of the run, so the keys around it were read without
        // complaint.
        EXPECT_EQ(LogSink::get().errorCount(), 1);
        // Only the first case has a wrongly typed switch and expects false; the others carry a
        // proper true and must keep it despite their own bad key.
        EXPECT_EQ(app.ads().AdsOn, std::string(c.answer).find("\"AdsOnSetting\": true") != std::string::npos);
        EXPECT_EQ(Settings::getString("MainBannerId"), "b");  // saved for the next launch all the same
    }
}

TEST_F(StartupTest, TheHandOverWaitsWhileTimeIsFrozen) {
    Launch& app = launch();
    Time::setScale(0);
    // Far more than three seconds of real time, none of which counts while the scale is 0.
    app.seconds(10);
    EXPECT_EQ(app.rt().scene()->buildIndex(), 0);
    Time::setScale(1);
    // The full three seconds are still to run after the thaw: 2.9 s is not enough, and 0.1 s more
    // is.
    app.seconds(2.9);
    EXPECT_EQ(app.rt().scene()->buildIndex(), 0);
    app.seconds(0.1);
    EXPECT_EQ(app.rt().scene()->buildIndex(), 1);
}

}  // namespace
}  // namespace straddle
