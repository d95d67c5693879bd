// Ad-aware panels and buttons.
#include "ads/launch.h"
#include "ads/ForAdPanel.h"
#include "ads/MiniAd_Hide.h"
#include "ads/SHow_Rvdo_MG22.h"
#include "platform/ui.h"

namespace straddle {
namespace {

using testing::Launch;
using testing::Launches;

// Every test starts 0.3 s into a launched app whose scene holds one object per panel or button.
// The secondary placements inter_1 to inter_3 cannot fill, and ads stay off until a test sets
// AdsOn.
class Screens : public Launches {
protected:
    void SetUp() override {
        // The text starts with a comma because it continues the object list of the startup scene.
        // "#close" and "#panel" point at objects by id, so HideMiniAd reaches MiniPanel through
        // the id "panel".
        writeScenes(testing::startupScene(R"(,
          {"id": "hide", "name": "HidePanel", "components": [{"type": "BannerHideCall"}]},
          {"id": "large", "name": "LargePanel", "active": false, "components": [{"type": "large_Banner_Right"}]},
          {"id": "panel", "name": "MiniPanel", "children": [
            {"id": "mini", "name": "MiniAd", "components": [{"type": "UIImage"},
               {"type": "MiniAd_Hide", "closebtn": "#close", "MiniADPanell": "#panel"}]},
            {"id": "close", "name": "Close"}]},
          {"id": "video", "name": "Video", "components": [{"type": "SHow_Rvdo_MG22"}]})"));
        Launch& app = launch("", adsFile(R"({"latency": 0.1, "placements": {"inter_1": {"fill": false},
            "inter_2": {"fill": false}, "inter_3": {"fill": false}}})"));
        // Longer than the 0.1 s latency, so the requests made at launch have been answered before
        // a test body runs.
        app.seconds(0.3);
    }
    Launch& app() { return *current_; }
    AdsScript& ads() { return app().ads(); }
    GameObject& object(const std::string& name) {
        // Inactive objects are in this list too, which the LargePanel tests need because that
        // panel starts inactive.
        for (auto& o : app().rt().scene()->objects())
            if (o->name() == name) return *o;
        throw std::runtime_error("no " + name);
    }
};

TEST_F(Screens, ClosingABannerHidePanelHidesBothTopSmallBannersOnce) {
    ads().ShowTopLeftBanner();
    ads().ShowTopRightBanner();
    ads().TopRightBanner2->show();
    object("HidePanel").hide();
    EXPECT_FALSE(visible(ads().TopLeftBanner) || visible(ads().TopRightBanner) || visible(ads().TopRightBanner2));
    EXPECT_EQ(count('I', "Banner Hide"), 1);
}

TEST_F(Screens, ALargeBannerPanelWithAdsOffShowsNothingAndStillHidesSixSlots) {
    object("LargePanel").show();
    // One frame lets anything put off until the next update appear before the overlays are
    // checked.
    app().frames(1);
    EXPECT_TRUE(overlays().empty());
    // These banners are shown directly on their slots, which works with ads off and gives the
    // panel's hiding something to undo.
    for (auto* b : {&ads().BottomLeftLargeBanner, &ads().BottomLeftLargeBanner2, &ads().BottomRightLargeBanner,
                    &ads().BottomRightLargeBanner1})
        (*b)->show();
    object("LargePanel").hide();
    for (auto* b : {&ads().BottomLeftLargeBanner, &ads().BottomLeftLargeBanner1, &ads().BottomLeftLargeBanner2,
                    &ads().BottomRightLargeBanner, &ads().BottomRightLargeBanner1, &ads().BottomRightLargeBanner2})
        EXPECT_FALSE(visible(*b));
}

TEST_F(Screens, ALargeBannerPanelWithAdsOnShowsTheBottomLeftRectangleAndAnInterstitial) {
    // Has to come before show(), because the panel asks for its ads while it is being activated;
    // no frame runs before the checks.
    ads().AdsOn = true;
    object("LargePanel").show();
    EXPECT_TRUE(visible(ads().BottomLeftLargeBanner));
    EXPECT_FALSE(visible(ads().BottomRightLargeBanner));
    // With inter_1 to inter_3 unable to fill, this can only be the primary network's interstitial.
    EXPECT_TRUE(app().services().ads().fullScreenShowing());
}

TEST_F(Screens, TheMiniAdCloseButtonFollowsThePicture) {
    EXPECT_FALSE(object("Close").activeSelf());
    app().frames(5);
    EXPECT_FALSE(object("Close").activeSelf());
    object("MiniAd").getComponent<UIImage>()->image = "mini_ad";
    app().frames(1);
    EXPECT_TRUE(object("Close").activeSelf());
    object("MiniAd").getComponent<UIImage>()->image.clear();
    app().frames(1);
    EXPECT_FALSE(object("Close").activeSelf());
    // Called directly, it switches off both the picture and its panel without waiting for a frame.
    object("MiniAd").getComponent<MiniAd_Hide>()->HideMiniAd();
    EXPECT_FALSE(object("MiniAd").activeSelf());
    EXPECT_FALSE(object("MiniPanel").activeSelf());
}

TEST_F(Screens, AVideoButtonWithNoPlacementAbleToLoadChangesNothing) {
    ads().AdsOn = true;
    object("Video").getComponent<SHow_Rvdo_MG22>()->Show_video();
    // Three failures at 0.1 s latency each fit well within this second.
    app().seconds(1);
    EXPECT_FALSE(app().services().ads().fullScreenShowing());
    EXPECT_EQ(Time::scale(), 1.0f);
    // The error for the last placement proves the button started the chain and ran it to its end;
    // without it, a dead button would pass as well.
    EXPECT_TRUE(logged("Error showing Ad Unit inter_3: NO_FILL - no fill for inter_3"));
}

TEST_F(Screens, ForAdPanelHidesTheMediumRectangles) {
    ads().ShowBottomRightLargeBanner();
    ads().ShowTopRightLargeBanner();
    object("Video").addComponent<ForAdPanel>()->HideBigBannerAD();
    EXPECT_FALSE(visible(ads().BottomRightLargeBanner));
}

}  // namespace
}  // namespace straddle
