// The facade: forwards to the registered ad manager, or does nothing; discards the manager's
// failures except for the two rewarded-video calls.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdFacade.h"
#include "ads/AdsScript.h"

namespace straddle {
namespace {

/// Records the twelve operations; the named ones fail.
class RecordingManager : public AdsScript {
public:
    std::vector<std::string> calls;
    // Operation names, spelled as note receives them, that are to throw.
    std::vector<std::string> failing;

    // Records the name before it may throw, so a failing operation still shows up in calls and a
    // test can see that it was attempted.
    void note(const char* op) {
        calls.push_back(op);
        for (auto& f : failing)
            if (f == op) throw std::runtime_error(std::string(op) + " failed");
    }
    void Show_TopLeftB() override { note("Show_TopLeftB"); }
    void Show_TopRightB() override { note("Show_TopRightB"); }
    void Hide_TopLeftB() override { note("Hide_TopLeftB"); }
    void Hide_TopRightB() override { note("Hide_TopRightB"); }
    void Show_BottomLeftLargeB() override { note("Show_BottomLeftLargeB"); }
    void Show_TopLeftLargeB() override { note("Show_TopLeftLargeB"); }
    void Hide_TopLeftLargeB() override { note("Hide_TopLeftLargeB"); }
    void Hide_TopRightLargeB() override { note("Hide_TopRightLargeB"); }
    void Hide_BottomLeftLargeB() override { note("Hide_BottomLeftLargeB"); }
    void Hide_BottomRightLargeB() override { note("Hide_BottomRightLargeB"); }
    void Show_Interstitial() override { note("Show_Interstitial"); }
    void Show_Rewarded() override { note("Show_Rewarded"); }
};

// Registers a recording manager for each test. TearDown clears the pointer because the manager is
// a member of the fixture and dies with it; a later test would otherwise reach a destroyed object.
class Facade : public ::testing::Test {
protected:
    void SetUp() override { AdsScript::instance = &manager; }
    void TearDown() override { AdsScript::instance = nullptr; }
    RecordingManager manager;
};

using Calls = std::vector<std::string>;

// The order of these calls is the order the forwarding test expects in its record, so a change
// here needs the same change there.
void callAllFourteen() {
    AdFacade::showBanner();
    AdFacade::showBanner2();
    AdFacade::hideBanner();
    AdFacade::hideBanner2();
    AdFacade::showBigBanner();
    AdFacade::showBigBanner_TopLeft();
    AdFacade::showBigBanner_BottomLeft();
    AdFacade::hideBigBanner();
    AdFacade::showAd("x");
    AdFacade::ShowRewardedVideo("x");
    AdFacade::showRewardVideo("x");
    AdFacade::loadRewardedVideo("x");
    AdFacade::reportApplicationOpen();
    AdFacade::showLogs(true);
}

// Uses no fixture, so the null registration is set by hand rather than left to whichever test ran
// before.
TEST(FacadeWithoutManager, EveryOperationReturnsQuietly) {
    AdsScript::instance = nullptr;
    EXPECT_NO_THROW(callAllFourteen());
}

// Fourteen calls give fourteen records, but not one each: hideBigBanner makes four, and the last
// three calls make none. That is 7 for the calls before it, 4 for the hide, and 3 for the
// interstitial and the two rewarded calls.
TEST_F(Facade, EachOperationForwardsToItsOwnManagerOperation) {
    callAllFourteen();
    EXPECT_EQ(manager.calls, (Calls{"Show_TopLeftB", "Show_TopRightB", "Hide_TopLeftB", "Hide_TopRightB",
                                    "Show_BottomLeftLargeB", "Show_TopLeftLargeB", "Show_BottomLeftLargeB",
                                    "Hide_TopLeftLargeB", "Hide_TopRightLargeB", "Hide_BottomLeftLargeB",
                                    "Hide_BottomRightLargeB", "Show_Interstitial", "Show_Rewarded", "Show_Rewarded"}));
}

// The second of the four hides throws, yet the third and fourth are still recorded, so each step
// has to be guarded on its own and not the four together.
TEST_F(Facade, HideBigBannerGoesOnAfterAFailingStep) {
    manager.failing = {"Hide_TopRightLargeB"};
    EXPECT_NO_THROW(AdFacade::hideBigBanner());
    EXPECT_EQ(manager.calls,
              (Calls{"Hide_TopLeftLargeB", "Hide_TopRightLargeB", "Hide_BottomLeftLargeB", "Hide_BottomRightLargeB"}));
}

TEST_F(Facade, ShowBigBannerAndItsBottomLeftNameAreTheSame) {
    AdFacade::showBigBanner();
    // A copy, since the record is cleared before the second call.
    Calls first = manager.calls;
    manager.calls.clear();
    AdFacade::showBigBanner_BottomLeft();
    EXPECT_EQ(manager.calls, first);
}

TEST_F(Facade, ShowAdIgnoresItsIdEmptyOrNot) {
    for (const std::string& id : {std::string(), std::string("anything"), AdFacade::_interstitialOnGpEndId}) {
        manager.calls.clear();
        AdFacade::showAd(id);
        EXPECT_EQ(manager.calls, Calls{"Show_Interstitial"}) << "id \"" << id << "\"";
    }
}

// The ordinary banner fails here too, to show that the rewarded calls are the ones that let an
// error through.
TEST_F(Facade, RewardedFailuresReachTheCallerInterstitialFailuresDoNot) {
    manager.failing = {"Show_Rewarded", "Show_Interstitial", "Show_TopLeftB"};
    EXPECT_THROW(AdFacade::ShowRewardedVideo(""), std::runtime_error);
    EXPECT_THROW(AdFacade::showRewardVideo(""), std::runtime_error);
    EXPECT_NO_THROW(AdFacade::showAd(""));
    EXPECT_NO_THROW(AdFacade::showBanner());
}

TEST_F(Facade, TheDoNothingOperationsNeverTouchTheManager) {
    AdFacade::loadRewardedVideo("id");
    AdFacade::reportApplicationOpen();
    AdFacade::showLogs(false);
    EXPECT_TRUE(manager.calls.empty());
}

// Three calls with the manager removed for the middle one leave two records. A pointer kept from
// the first call would give three.
TEST_F(Facade, TheRegistrationPointIsReadAfreshOnEveryCall) {
    AdFacade::showBanner();
    AdsScript::instance = nullptr;
    AdFacade::showBanner();
    AdsScript::instance = &manager;
    AdFacade::showBanner();
    EXPECT_EQ(manager.calls.size(), 2u);
}

}  // namespace
}  // namespace straddle
