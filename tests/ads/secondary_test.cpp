// The secondary network's loader: the chain of three interstitial placements, the frozen game
// behind a shown ad, and the rewarded log line.
#include "ads/launch.h"

namespace straddle {
namespace {

using testing::Launch;
using testing::Launches;

// Fixture that steers both interstitial and rewarded requests into the secondary loader. Each test
// calls start() once per launch, asks for an ad, then advances frames and reads the log, the time
// scale and the ad service's state.
class Secondary : public Launches {
protected:
    /// No primary interstitial fills, so the gated interstitial falls back at once.
    Launch& start(const std::string& placements) {
        // The placements object is left open after inter-2, so the argument must be empty or begin
        // with a comma. Placements not listed keep the simulation's defaults.
        Launch& app = launch("", adsFile(R"({"closeAfter": 1, "latency": 0.2, "placements": {
            "inter-0": {"fill": false}, "inter-1": {"fill": false}, "inter-2": {"fill": false})" +
                                             placements + "}}"));
        app.seconds(0.5);
        app.ads().AdsOn = true;
        return app;
    }
    // Reads current_, so start() must have run first.
    bool fullScreenShowing() { return current_->services().ads().fullScreenShowing(); }
};

TEST_F(Secondary, AFailedFirstPlacementChainsToTheSecondWhichShows) {
    Launch& app = start(R"(, "inter_1": {"fill": false})");
    app.ads().Show_Interstitial();
    // Two loads at 0.2 s latency fit in 0.9 s, while the ad, open for 1 s, cannot have closed yet.
    app.seconds(0.9);
    EXPECT_TRUE(logged("Error showing Ad Unit inter_1: NO_FILL - no fill for inter_1"));
    EXPECT_EQ(count('E', "inter1"), 1);
    // Expected although inter_2 goes on to show: these error-level lines trace the chain's steps,
    // not only its failures.
    EXPECT_EQ(count('E', "inter2"), 1);
    EXPECT_TRUE(logged("onShowStarted inter_2"));
    EXPECT_TRUE(fullScreenShowing());
    EXPECT_EQ(Time::scale(), 0.0f);
    EXPECT_EQ(app.loader()._gameId, "game-7");
    EXPECT_EQ(app.services().ads().secondaryGameId(), "game-7");
}

TEST_F(Secondary, AllThreeFailingEndsQuietlyWithTimeUntouched) {
    Launch& app = start(R"(, "inter_1": {"fill": false}, "inter_2": {"fill": false}, "inter_3": {"fill": false})");
    app.ads().Show_Interstitial();
    app.seconds(2);
    for (const char* p : {"inter_1", "inter_2", "inter_3"})
        EXPECT_TRUE(logged(std::string("Error showing Ad Unit ") + p + ": NO_FILL - no fill for " + p));
    // Exactly one, so the chain ends at the third placement and does not start over.
    EXPECT_EQ(count('E', "inter3"), 1);
    EXPECT_FALSE(fullScreenShowing());
    EXPECT_EQ(Time::scale(), 1.0f);
}

TEST_F(Secondary, AShowBegunWhileFrozenEndsWithTimeRunning) {
    Launch& app = start("");
    // The ad must still load and close with the scale at 0, so its timing cannot depend on scaled
    // time. Afterwards the scale is 1, not the 0 found before the show.
    Time::setScale(0);
    app.ads().Show_Interstitial();
    app.seconds(0.6);
    ASSERT_TRUE(fullScreenShowing());
    app.seconds(1.1);  // closed by itself in a headless run
    EXPECT_FALSE(fullScreenShowing());
    EXPECT_TRUE(logged("onShowCompleted inter_1 COMPLETED"));
    EXPECT_EQ(Time::scale(), 1.0f);
    app.frames(1);
    // No banner was loaded before this ad, so one has to load now; 0.3 s covers the 0.2 s latency.
    app.seconds(0.3);
    EXPECT_TRUE(app.services().ads().secondaryBannerVisible());  // "Banner_Android" is back
}

TEST_F(Secondary, AnAdHidesTheLoadedBannerAndItComesBackAtOnceWhenTheAdEnds) {
    Launch& app = start("");
    app.loader().LoadBannerAd();
    app.seconds(0.3);
    SecondaryAds::Banner::show("Banner_Android");
    ASSERT_TRUE(app.services().ads().secondaryBannerVisible());
    app.ads().Show_Interstitial();
    app.seconds(0.6);
    ASSERT_TRUE(fullScreenShowing());
    EXPECT_FALSE(app.services().ads().secondaryBannerVisible());
    // The cap of 200 frames, about 3.3 s against the ad's 1 s, makes a stuck ad fail the assertion
    // below instead of hanging the test.
    int frames = 0;
    while (fullScreenShowing() && frames++ < 200) app.frames(1);
    ASSERT_FALSE(fullScreenShowing());
    app.frames(1);  // the network tells the loader in the next frame
    ASSERT_TRUE(logged("onShowCompleted inter_1 COMPLETED"));
    // Hidden, not destroyed: no new load is needed, so it is back as soon as the loader hears.
    EXPECT_TRUE(app.services().ads().secondaryBannerVisible());
}

TEST_F(Secondary, OnlyACompletedRewardedAndroidShowRewardsThePlayer) {
    struct Case {
        const char* placement;
        const char* completion;
        bool rewarded;
    };
    for (const Case& c : {Case{"Rewarded_Android", "Completed", true}, Case{"Rewarded_Android", "Skipped", false},
                          Case{"inter_1", "Completed", false}}) {
        // The log outlives a launch, so without this the first case's reward line would be found
        // again in the two cases that must not reward.
        LogSink::get().forget();
        Launch& app = start(std::string(", \"") + c.placement + "\": {\"completion\": \"" + c.completion + "\"}");
        int subscribed = 0;
        int token = SecondaryAdLoader::onRewardedVideoAdCompletedEvent.subscribe([&] { ++subscribed; });
        SecondaryAds::initialize("game-7", false, true);
        SecondaryAds::load(c.placement, &app.loader());
        app.seconds(2);
        EXPECT_EQ(logged("rewared Player"), c.rewarded) << c.placement << " " << c.completion;
        // Even the completed show only writes the log line; it does not raise this event.
        EXPECT_EQ(subscribed, 0);
        // The event is static and the callback refers to this round's local counter, so it must be
        // removed before the counter goes out of scope.
        SecondaryAdLoader::onRewardedVideoAdCompletedEvent.unsubscribe(token);
    }
}

TEST_F(Secondary, LoadRewardedAdRecordsItsNumberAndShowsOnLoad) {
    Launch& app = start("");
    SecondaryAds::initialize("game-7", false, true);
    app.loader().LoadRewardedAd(4);
    EXPECT_EQ(app.loader().Id, 4);
    app.seconds(0.6);
    EXPECT_TRUE(logged("onShowStarted rewardedVideo"));
}

TEST_F(Secondary, AnUnknownInterstitialNumberDoesNothing) {
    Launch& app = start("");
    app.loader().LoadInerstitialAd(3);
    app.loader().LoadInerstitialAd(-1);
    app.seconds(1);
    EXPECT_EQ(count('E', "inter1") + count('E', "inter2") + count('E', "inter3"), 0);
    EXPECT_FALSE(fullScreenShowing());
}

// A rewarded request also starts at inter_1, after a single initialise request.
TEST_F(Secondary, ShowRewardedGoesThroughTheSameChain) {
    Launch& app = start("");
    app.ads().Show_Rewarded();
    app.seconds(0.6);
    EXPECT_EQ(app.services().ads().secondaryInitializeRequests(), 1);
    EXPECT_TRUE(logged("onShowStarted inter_1"));
}

TEST_F(Secondary, RewardSubscribersSeeACompleteListWhileOneUnsubscribesDuringTheRaise) {
    RewardNotification n;
    std::vector<int> heard;
    // Declared ahead of the first callback, which captures it by reference; the token is filled in
    // once the second subscription exists.
    int second = 0;
    n.subscribe([&] {
        heard.push_back(1);
        n.unsubscribe(second);
    });
    second = n.subscribe([&] { heard.push_back(2); });
    n.raise();
    // The second callback is removed while the first runs, yet is still called in this raise; only
    // the next raise leaves it out.
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    n.raise();
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 1}));
}

TEST_F(Secondary, EachInitialisationTakesTheGameIdTheAdManagerHoldsThen) {
    Launch& app = start("");
    // Two rounds show that the id is read again at each call, not kept from the first.
    for (const char* id : {"game-8", "game-9"}) {
        app.ads().TarsiId = id;  // a later answer changed it
        app.loader().InitializeAds();
        EXPECT_EQ(app.loader()._gameId, id);  // what the network is initialised with
    }
}

}  // namespace
}  // namespace straddle
