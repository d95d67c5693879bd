// Primary placements: which slot a gated show picks, the switches, the hides, and the
// interstitial path that falls back to the secondary network.
#include "ads/AdFacade.h"
#include "ads/launch.h"

namespace straddle {
namespace {

using testing::Launch;
using testing::Launches;

// Starts a launch whose ad simulation is set per test, then drives the manager directly and looks
// at its slots, the overlays and the requests made to the secondary network.
class Placements : public Launches {
protected:
    /// Starts the app with an --ads file, lets the first requests load and turns ads on.
    AdsScript& start(const std::string& adsConfig, bool adsOn = true, bool primaryOn = true) {
        Launch& app = launch("", adsFile(adsConfig));
        // Runs 36 frames, since 0.6 s at 60 frames a second is 36, which is past the 0.5 s a
        // placement takes to fill by default.
        app.seconds(0.6);
        AdsScript& ads = app.ads();
        ads.AdsOn = adsOn;
        ads.PrimaryOn = primaryOn;
        return ads;
    }
    Launch& app() { return *current_; }
    int secondaryAsked() { return app().services().ads().secondaryInitializeRequests(); }
};

// Slots 0 and 1 get no fill, so their flags stay false and the show passes over them to slot 2.
TEST_F(Placements, TheFirstLoadedSlotIsShownWhenOnlySlotTwoLoaded) {
    AdsScript& ads = start(R"({"placements": {"banner-0": {"fill": false}, "banner-1": {"fill": false}}})");
    EXPECT_FALSE(ads.TLBanner);
    EXPECT_FALSE(ads.TLBanner1);
    EXPECT_TRUE(ads.TLBanner2);
    ads.Show_TopLeftB();
    EXPECT_FALSE(visible(ads.TopLeftBanner));
    EXPECT_FALSE(visible(ads.TopLeftBanner1));
    EXPECT_TRUE(visible(ads.TopLeftBanner2));
    // The overlay list is read after a frame has run, not straight after the show.
    app().frames(1);
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_EQ(overlays()[0].detail, "banner-2");
    EXPECT_EQ(overlays()[0].rect.x, 0);  // top left
    EXPECT_EQ(overlays()[0].rect.y, 0);
}

TEST_F(Placements, PrimaryOffShowsNothingEvenWithEverySlotLoaded) {
    AdsScript& ads = start("{}", true, false);
    ASSERT_TRUE(ads.TLBanner && ads.TLBanner1 && ads.TLBanner2);
    ads.Show_TopLeftB();
    ads.Show_BottomLeftLargeB();
    EXPECT_FALSE(visible(ads.TopLeftBanner) || visible(ads.TopLeftBanner1) || visible(ads.TopLeftBanner2));
    EXPECT_FALSE(visible(ads.BottomLeftLargeBanner));
}

// The gated shows leave no overlay and do not even ask the secondary network. ShowTopLeftBanner
// skips the gate and shows its view with AdsOn still false.
TEST_F(Placements, WithAdsOffOnlyDirectShowsShow) {
    AdsScript& ads = start("{}", false);
    ads.Show_TopLeftB();
    ads.Show_TopRightB();
    ads.Show_TopLeftLargeB();
    ads.Show_BottomRightLargeB();
    ads.Show_Interstitial();
    ads.Show_Rewarded();
    app().frames(1);
    EXPECT_TRUE(overlays().empty());
    EXPECT_EQ(secondaryAsked(), 0);
    EXPECT_TRUE(logged("ShowTop"));  // logged before any test
    ads.ShowTopLeftBanner();
    EXPECT_TRUE(visible(ads.TopLeftBanner));
}

// With all three slots empty the show goes to the secondary network once, although PrimaryOn is
// false.
TEST_F(Placements, NoInterstitialLoadedFallsBackToTheSecondaryWhateverPrimaryOnSays) {
    AdsScript& ads = start(R"({"placements": {"inter-0": {"fill": false}, "inter-1": {"fill": false},
                                              "inter-2": {"fill": false}}})",
                           true, false);
    ads.Show_Interstitial();
    EXPECT_EQ(secondaryAsked(), 1);
    EXPECT_EQ(count('E', "inter1"), 1);
}

// Slot 0 is empty but slot 1 is loaded. The loaded slot rules out the fallback and the switch
// rules out the show, so nothing happens at all.
TEST_F(Placements, ALoadedSlotWithPrimaryOffShowsNothingAndAsksNoOne) {
    AdsScript& ads = start(R"({"placements": {"inter-0": {"fill": false}}})", true, false);
    ASSERT_TRUE(ads.Interstitial1->isLoaded());
    // Kept to tell whether the show put a new object in the slot.
    auto before = ads.Interstitial1;
    ads.Show_Interstitial();
    EXPECT_FALSE(before->isShowing());
    EXPECT_EQ(ads.Interstitial1, before);  // not requested anew
    EXPECT_EQ(secondaryAsked(), 0);
}

// A show replaces all three slots, not just the one it used, so the old objects are held here for
// comparison. The request line is logged twice: once at start-up and once after the show.
TEST_F(Placements, AShownInterstitialIsFollowedByThreeNewObjects) {
    AdsScript& ads = start("{}");
    auto shown = ads.Interstitial;
    auto other1 = ads.Interstitial1, other2 = ads.Interstitial2;
    ads.Show_Interstitial();
    EXPECT_TRUE(shown->isShowing());
    EXPECT_NE(ads.Interstitial, shown);
    EXPECT_NE(ads.Interstitial1, other1);
    EXPECT_NE(ads.Interstitial2, other2);
    EXPECT_EQ(count('I', "requestInterstitial"), 2);
    app().frames(1);
    ASSERT_FALSE(overlays().empty());
    EXPECT_TRUE(overlays().back().hasCloseBox);
    // Its close box ends it; the old object stays owned by the manager, closed.
    Rect box = closeBoxOf(overlays().back());
    // The touch lands two units inside the box's corner. The next frame passes it to the overlays,
    // because a full-screen advert is showing.
    app().rt().input().touchEvent(0, {box.x + 2, box.y + 2}, true);
    app().frames(1);
    EXPECT_FALSE(shown->isShowing());
}

// The two hides differ in reach: the top-left one hides slot 0 and leaves slots 1 and 2 visible,
// while the bottom-left one hides all three.
TEST_F(Placements, HidesTouchOneSlotOrThree) {
    AdsScript& ads = start("{}");
    for (auto* b : {&ads.TopLeftLargeBanner, &ads.TopLeftLargeBanner1, &ads.TopLeftLargeBanner2, &ads.BottomLeftLargeBanner,
                    &ads.BottomLeftLargeBanner1, &ads.BottomLeftLargeBanner2})
        (*b)->show();
    ads.Hide_TopLeftLargeB();
    EXPECT_FALSE(visible(ads.TopLeftLargeBanner));
    EXPECT_TRUE(visible(ads.TopLeftLargeBanner1));
    EXPECT_TRUE(visible(ads.TopLeftLargeBanner2));
    ads.Hide_BottomLeftLargeB();
    EXPECT_FALSE(visible(ads.BottomLeftLargeBanner) || visible(ads.BottomLeftLargeBanner1) ||
                 visible(ads.BottomLeftLargeBanner2));
    EXPECT_NO_THROW(ads.HideSmartBanner());  // never requested: skipped
}

TEST_F(Placements, ALoadedNotificationSetsOnlyItsOwnSlotsFlag) {
    // Nothing fills, so a flag that is set can only come from the notification delivered by hand
    // below.
    AdsScript& ads = start(R"({"fill": false})");
    ads.TopLeftLargeBanner1->deliverLoaded();
    EXPECT_TRUE(ads.TLLBanner1);
    EXPECT_FALSE(ads.TLLBanner || ads.TLLBanner2 || ads.TLBanner || ads.BLLBanner1 || ads.BRLBanner1 || ads.TRBanner1);
}

// The flag and the view can disagree. Slot 0 takes 5 s to load, so its flag is set by hand; the
// new request then brings an unloaded view and leaves the flag true. The show goes by the flag and
// picks slot 0, although the others loaded after 0.1 s.
TEST_F(Placements, AFreshRequestKeepsTheFlagAndShowsTheUnloadedView) {
    AdsScript& ads = start(R"({"placements": {"banner-0": {"latency": 5}}, "latency": 0.1})");
    ads.TopLeftBanner->deliverLoaded();
    ads.RequestTopLeftBanner();
    EXPECT_TRUE(ads.TLBanner);
    ads.Show_TopLeftB();
    EXPECT_TRUE(visible(ads.TopLeftBanner));
    EXPECT_FALSE(ads.TopLeftBanner->isLoaded());
}

// Rewarded slots are not requested at start-up, so the first show finds them empty and its effect
// is to request all three.
TEST_F(Placements, ShowRewardedBeforeAnyRequestShowsNothingThenRequests) {
    AdsScript& ads = start("{}");
    EXPECT_FALSE(ads.Rewarded);
    ads.ShowRewarded();
    EXPECT_TRUE(ads.Rewarded && ads.Rewarded1 && ads.Rewarded2);
    EXPECT_TRUE(logged("requestRewarded2"));
}

TEST_F(Placements, WithoutASecondaryLoaderTheFallbackFailsAndTheFacadeDropsIt) {
    std::string scene = testing::startupScene();
    std::string link = "\"secondaryLoader\": \"#ads\",";
    // The scene must be rewritten before start, which loads it. Without the link the loader
    // component still exists, but the manager no longer refers to it.
    writeScenes(scene.erase(scene.find(link), link.size()));
    // No interstitial fills, which forces the show onto the secondary path.
    AdsScript& ads = start(R"({"fill": false})");
    EXPECT_THROW(ads.Show_Interstitial(), SceneError);
    EXPECT_NO_THROW(AdFacade::showAd(""));
}

}  // namespace
}  // namespace straddle
