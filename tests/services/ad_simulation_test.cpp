// The ad-network simulation: its settings file, and a full-screen ad that takes every tap.
#include <gtest/gtest.h>

#include "engine/overlays.h"
#include "platform/ad_networks.h"
#include "services/ad_simulation.h"
#include "services/services.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

// Pairs each faulty text with its full message. An error inside a placement has to name that
// placement first, so that the reader can find the entry.
TEST(AdSimConfigTest, BadSettingsNameWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {Case{"[]", "not a JSON object"}, Case{R"({"latncy": 1})", "unknown setting \"latncy\""},
                          Case{R"({"latency": "slow"})", "\"latency\" must be a number of seconds between 0 and 3600"},
                          Case{R"({"placements": {"a": {"fill": 1}}})", "placement \"a\": \"fill\" must be true or false"},
                          Case{R"({"placements": {"a": {"completion": "Done"}}})",
                               "placement \"a\": \"completion\" must be \"Completed\", \"Skipped\" or \"Unknown\""}}) {
        // Made anew for each case, so a message left by an earlier text cannot satisfy a later
        // one.
        AdSimConfig config;
        std::string error;
        EXPECT_FALSE(parseAdSimConfig(c.text, config, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    AdSimConfig config;
    std::string error;
    // The outer "fill" is the default and a placement's own value wins over it: "a" fills although
    // the default is false, while "b" is not listed and takes the default.
    ASSERT_TRUE(parseAdSimConfig(R"({"fill": false, "placements": {"a": {"fill": true, "latency": 2}}})", config, error));
    EXPECT_TRUE(config.fills("a"));
    EXPECT_FALSE(config.fills("b"));
    EXPECT_FALSE(AdSimConfig{}.fills(""));  // an unnamed ad unit never fills
    EXPECT_EQ(config.latencyOf("a"), 2);
}

class AdSimulationTest : public testing::RuntimeTest {};

TEST_F(AdSimulationTest, AnUnreadableAdsFileFallsBackToEveryPlacementFilling) {
    std::string file = temp_.file("ads.json", "{ nope");
    // The log is checked directly after construction with no frame in between, so the settings
    // file has to be read and reported by the constructor.
    Services services(rt_, {"", file, ""});
    EXPECT_TRUE(logged("ads: " + file + ": not a JSON object; every placement fills after 0.5 s instead"));
    auto view = PrimaryAds::BannerView::create("b", PrimaryAds::AdSize::Banner, PrimaryAds::AdPosition::Bottom);
    int loaded = 0;
    // Registered before loadAd() so that the answer cannot be missed. It counts instead of setting
    // a flag, which would hide a second call.
    view->onAdLoaded([&](PrimaryAds::BannerView&, const PrimaryAds::AdEventArgs&) { ++loaded; });
    view->loadAd({});
    // The two waits bracket the 0.5 s delay: nothing at 0.45 s, loaded by 0.55 s.
    seconds(0.45);
    EXPECT_EQ(loaded, 0);
    seconds(0.1);
    EXPECT_EQ(loaded, 1);
    view->show();
    frames(1);
    ASSERT_EQ(overlays().size(), 1u);
    // The y axis runs downwards, so the banner's top plus its height must equal the screen height.
    EXPECT_EQ(overlays()[0].rect.y + overlays()[0].rect.height, rt_.input().height());  // at the bottom
}

TEST_F(AdSimulationTest, WithoutServicesNothingLoadsAndNothingShows) {
    // No Services object exists in this test, so there is nothing to answer the load. Sixty frames
    // leave time for an answer that must not come.
    auto ad = PrimaryAds::InterstitialAd::create("i");
    ad->loadAd({});
    frames(60);
    EXPECT_FALSE(ad->isLoaded());
    ad->show();
    EXPECT_FALSE(ad->isShowing());
    EXPECT_FALSE(SecondaryAds::isInitialized());
}

TEST_F(AdSimulationTest, AFullScreenAdTakesEveryTapAndClosesByItsCloseBox) {
    Services services(rt_, {"", "", ""});
    loadObjects(R"([{"id": "b", "name": "Behind", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1]}]}])");
    auto ad = PrimaryAds::InterstitialAd::create("i");
    ad->loadAd({});
    // Slightly longer than the half second a load takes with the default settings.
    seconds(0.6);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    frames(1);
    ASSERT_EQ(overlays().size(), 1u);
    // Press and release get a frame each, so the ad sees a complete tap and still has to stay
    // open.
    rt_.input().touchEvent(0, {10, 400}, true);  // on the ad, not on its close box
    frames(1);
    rt_.input().touchEvent(0, {10, 400}, false);
    frames(1);
    EXPECT_TRUE(ad->isShowing());
    // Taken from the overlay on display instead of fixed coordinates, so the test follows the box
    // if its place or size changes. One pixel in from its corner is enough to hit it.
    Rect box = closeBoxOf(overlays()[0]);
    // No release is sent for this touch: the press alone closes the ad.
    rt_.input().touchEvent(1, {box.x + 1, box.y + 1}, true);
    frames(2);
    EXPECT_FALSE(ad->isShowing());
    EXPECT_FALSE(ad->isLoaded());  // one ad, one showing
    EXPECT_TRUE(overlays().empty());
}

TEST_F(AdSimulationTest, HeadlessFullScreenAdsCloseByThemselves) {
    Services services(rt_, {"", temp_.file("ads.json", R"({"closeAfter": 2})"), ""});
    auto ad = PrimaryAds::RewardedAd::create("r");
    ad->loadAd({});
    seconds(0.6);
    ad->show();
    // Set after the ad has opened. With game time stopped, a countdown on game time would never
    // end; the waits of 1.9 s and then 0.2 s more bracket the 2 s of closeAfter.
    rt_.setTimeScale(0);  // real time, not game time
    seconds(1.9);
    EXPECT_TRUE(ad->isShowing());
    seconds(0.2);
    EXPECT_FALSE(ad->isShowing());
}

}  // namespace
}  // namespace straddle
