// What each placement asks the primary network for (id, size, position), the order of the first
// requests, the single-slot shows and their switches, and the hides that act on several slots.
#include "ads/launch.h"
#include "ads/large_Banner_Right.h"
#include "support/ads_spy.h"

namespace straddle {
namespace {

using testing::Launch;
using testing::Launches;
using PrimaryAds::AdPosition;
using PrimaryAds::AdSize;
using Slot = AdsScript::Banner AdsScript::*;

// One expected request: the manager's member that holds the view, and the id, size and position
// the view must report. The name labels failures and also identifies the slot in the order and
// hide tests.
struct SlotCase {
    const char* name;
    Slot slot;
    const char* id;
    AdSize size;
    AdPosition position;
};

// The slots of the first requests, in the order they are asked for.
const SlotCase kFirstRequests[] = {
    {"top-left 0", &AdsScript::TopLeftBanner, "banner-0", AdSize::Banner, AdPosition::TopLeft},
    {"top-left 1", &AdsScript::TopLeftBanner1, "banner-1", AdSize::Banner, AdPosition::TopLeft},
    {"top-left 2", &AdsScript::TopLeftBanner2, "banner-2", AdSize::Banner, AdPosition::TopLeft},
    {"top-right 0", &AdsScript::TopRightBanner, "banner-0", AdSize::Banner, AdPosition::TopRight},
    {"top-right 1", &AdsScript::TopRightBanner1, "banner-1", AdSize::Banner, AdPosition::TopRight},
    {"top-right 2", &AdsScript::TopRightBanner2, "banner-2", AdSize::Banner, AdPosition::TopRight},
    // all three top-left rectangles ask for the slot-0 id
    {"top-left rectangle 0", &AdsScript::TopLeftLargeBanner, "banner-0", AdSize::MediumRectangle, AdPosition::TopLeft},
    {"top-left rectangle 1", &AdsScript::TopLeftLargeBanner1, "banner-0", AdSize::MediumRectangle, AdPosition::TopLeft},
    {"top-left rectangle 2", &AdsScript::TopLeftLargeBanner2, "banner-0", AdSize::MediumRectangle, AdPosition::TopLeft},
    {"bottom-left rectangle 0", &AdsScript::BottomLeftLargeBanner, "banner-0", AdSize::MediumRectangle, AdPosition::BottomLeft},
    {"bottom-left rectangle 1", &AdsScript::BottomLeftLargeBanner1, "banner-1", AdSize::MediumRectangle, AdPosition::BottomLeft},
    {"bottom-left rectangle 2", &AdsScript::BottomLeftLargeBanner2, "banner-2", AdSize::MediumRectangle, AdPosition::BottomLeft},
    {"bottom-right rectangle 0", &AdsScript::BottomRightLargeBanner, "banner-0", AdSize::MediumRectangle, AdPosition::BottomRight},
    {"bottom-right rectangle 1", &AdsScript::BottomRightLargeBanner1, "banner-1", AdSize::MediumRectangle, AdPosition::BottomRight},
    {"bottom-right rectangle 2", &AdsScript::BottomRightLargeBanner2, "banner-2", AdSize::MediumRectangle, AdPosition::BottomRight},
};

/// The placements nothing requests at start; each is shown by a single-slot show.
struct SingleCase {
    const char* name;
    // Pointers to members of the manager, so that one loop can drive every placement. A call
    // through one needs parentheses, as in (ads().*c.request)(), because the call would otherwise
    // bind before the member access.
    void (AdsScript::*request)();
    void (AdsScript::*show)();
    // The flag the show consults, which is separate from the view's own loaded state.
    bool AdsScript::*loaded;
    Slot slot;
    AdSize size;
    AdPosition position;
};

// Each of these asks for the slot-0 banner id; the single-slot test checks that for every row.
const SingleCase kSingles[] = {
    {"smart", &AdsScript::Request_SmartB, &AdsScript::Show_SmartB, &AdsScript::SBanner, &AdsScript::SmartBanner,
     AdSize::SmartBanner, AdPosition::Top},
    {"top-centre", &AdsScript::Request_TopCenterB, &AdsScript::Show_TopCenterB, &AdsScript::TCBanner,
     &AdsScript::TopCenterBanner, AdSize::Banner, AdPosition::Top},
    {"bottom-left", &AdsScript::Request_BottomLeftB, &AdsScript::Show_BottomLeftB, &AdsScript::BLBanner,
     &AdsScript::BottomLeftBanner, AdSize::Banner, AdPosition::BottomLeft},
    {"bottom-right", &AdsScript::Request_BottomRightB, &AdsScript::Show_BottomRightB, &AdsScript::BRBanner,
     &AdsScript::BottomRightBanner, AdSize::Banner, AdPosition::BottomRight},
    {"bottom-centre", &AdsScript::Request_BottomCenterB, &AdsScript::Show_BottomCenterB, &AdsScript::BCBanner,
     &AdsScript::BottomCenterBanner, AdSize::Banner, AdPosition::Bottom},
    {"top-right rectangle", &AdsScript::Request_TopRightLargeB, &AdsScript::Show_TopRightLargeB, &AdsScript::TRLBanner,
     &AdsScript::TopRightLargeBanner, AdSize::MediumRectangle, AdPosition::TopRight},
};

// Shorthand for the current launch and its manager; a test must call launch first, since both read
// current_.
class Requests : public Launches {
protected:
    Launch& app() { return *current_; }
    AdsScript& ads() { return app().ads(); }
};

// Listeners are added right after launch, before any frame has run, so no arrival can be missed.
// The order in which they fire must then match the table.
TEST_F(Requests, TheFirstBannerRequestsAskForTheirOwnIdSizeAndPlaceInOrder) {
    launch();
    // Nothing has answered yet: each view reports its own arrival, which comes in request order.
    std::vector<std::string> arrivals;
    for (const SlotCase& c : kFirstRequests) {
        SCOPED_TRACE(c.name);
        auto& view = ads().*c.slot;
        // Stops the test on an empty slot, because the lines after it dereference the view.
        ASSERT_TRUE(view);
        EXPECT_EQ(view->adUnitId(), c.id);
        EXPECT_EQ(view->size(), c.size);
        EXPECT_EQ(view->position(), c.position);
        EXPECT_FALSE(view->isVisible());
        std::string name = c.name;
        // The name is captured by value because it ends with this loop pass. The list is captured
        // by reference, so frames may only run while this test body is active.
        view->onAdLoaded([&arrivals, name](AdsScript::Sender&, const AdsScript::Args&) { arrivals.push_back(name); });
    }
    // Comes to 36 frames, enough for the default 0.5 s fill of all fifteen views.
    app().seconds(0.6);
    std::vector<std::string> expected;
    for (const SlotCase& c : kFirstRequests) expected.push_back(c.name);
    EXPECT_EQ(arrivals, expected);
}

// Interstitials are already requested at launch, while the rewarded slots have to be asked for
// here. One RequestRewarded call fills all three.
TEST_F(Requests, FullScreenSlotsAskForTheirOwnIdsAndLogInOrder) {
    launch();
    EXPECT_EQ(ads().Interstitial->adUnitId(), "inter-0");
    EXPECT_EQ(ads().Interstitial1->adUnitId(), "inter-1");
    EXPECT_EQ(ads().Interstitial2->adUnitId(), "inter-2");
    // Drops the start-up lines, which include interstitial requests that would match the same
    // prefix.
    LogSink::get().forget();
    ads().RequestRewarded();
    EXPECT_EQ(ads().Rewarded->adUnitId(), "rewarded-0");
    EXPECT_EQ(ads().Rewarded1->adUnitId(), "rewarded-1");
    EXPECT_EQ(ads().Rewarded2->adUnitId(), "rewarded-2");
    std::vector<std::string> lines;
    // A kept line is the level letter, a space and the message, so the search at position 0 tests
    // for a prefix and substr(2) cuts off "I ".
    for (auto& line : LogSink::get().recent())
        if (line.rfind("I request", 0) == 0) lines.push_back(line.substr(2));
    EXPECT_EQ(lines, (std::vector<std::string>{"requestRewarded", "requestRewarded1", "requestRewarded2"}));
}

// The first three rows each take away one condition and the last has all three, so a show that
// ignored any one of them would fail on its row.
TEST_F(Requests, ASingleSlotShowNeedsItsLoadAndBothSwitches) {
    struct Switches {
        bool loaded, adsOn, primaryOn, shows;
    };
    const Switches switches[] = {
        {false, true, true, false}, {true, false, true, false}, {true, true, false, false}, {true, true, true, true}};
    launch();
    // Lets the start-up answers arrive first, so the empty-slot check below also covers anything
    // they might have requested.
    app().seconds(0.6);
    for (const SingleCase& c : kSingles) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ads().*c.slot) << "requested at start";
        (ads().*c.request)();
        auto& view = ads().*c.slot;
        ASSERT_TRUE(view);
        EXPECT_EQ(view->adUnitId(), "banner-0");
        EXPECT_EQ(view->size(), c.size);
        EXPECT_EQ(view->position(), c.position);
        for (const Switches& s : switches) {
            SCOPED_TRACE("loaded " + std::to_string(s.loaded) + " AdsOn " + std::to_string(s.adsOn) + " PrimaryOn " +
                         std::to_string(s.primaryOn));
            // Hidden before each row, so that a visible view can only come from this row's show.
            view->hide();
            // Set by hand: no frame runs after the request, so the simulation has not answered it.
            // The view appears in the last row on the strength of the flag.
            ads().*c.loaded = s.loaded;
            ads().AdsOn = s.adsOn;
            ads().PrimaryOn = s.primaryOn;
            (ads().*c.show)();
            EXPECT_EQ(view->isVisible(), s.shows);
        }
    }
}

/// Every banner slot the manager has, shown, then one of the hides that act on several.
struct SweepCase {
    // Trace label for the hide under test.
    const char* what;
    void (AdsScript::*hide)();
    // Names from the two slot tables; a slot that is not listed must be hidden.
    std::vector<const char*> stillShown;
};

// There are 21 slots: 15 from the first requests and 6 singles. The gameplay hide keeps 15, the
// nine rectangles and every single, and so takes the six top-left and top-right banners. Removing
// all keeps 12 and also takes top-centre, bottom-left and bottom-right.
TEST_F(Requests, TheGameplayAndRemoveAllHidesTakeAwayExactlyTheirSlots) {
    const std::vector<const char*> rectangles = {"top-left rectangle 0", "top-left rectangle 1", "top-left rectangle 2",
                                                 "bottom-left rectangle 0", "bottom-left rectangle 1",
                                                 "bottom-left rectangle 2", "bottom-right rectangle 0",
                                                 "bottom-right rectangle 1", "bottom-right rectangle 2"};
    std::vector<const char*> gameplayKeeps = rectangles;
    for (const SingleCase& c : kSingles) gameplayKeeps.push_back(c.name);
    std::vector<const char*> removeAllKeeps = rectangles;
    // These must match the names in the singles table letter for letter, since slots are compared
    // by name.
    for (const char* name : {"smart", "bottom-centre", "top-right rectangle"}) removeAllKeeps.push_back(name);
    const SweepCase cases[] = {
        {"gameplay banner", &AdsScript::Gameplaybanner, gameplayKeeps},
        {"remove all", &AdsScript::RemoveAllAds, removeAllKeeps},
    };
    launch();
    // The singles are empty after launch, and the loop below calls show on every slot without a
    // null check.
    for (const SingleCase& c : kSingles) (ads().*c.request)();
    std::vector<std::pair<std::string, Slot>> every;
    for (const SlotCase& c : kFirstRequests) every.push_back({c.name, c.slot});
    for (const SingleCase& c : kSingles) every.push_back({c.name, c.slot});
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Shown afresh for each case, so that what the previous hide took away does not count for
        // this one.
        for (auto& [name, slot] : every) (ads().*slot)->show();
        (ads().*c.hide)();
        for (auto& [name, slot] : every) {
            // Compares text and not addresses, because name is a std::string. A slot missing from
            // the list gives false and is expected to be hidden.
            bool kept = std::find_if(c.stillShown.begin(), c.stillShown.end(),
                                     [&](const char* k) { return name == k; }) != c.stillShown.end();
            EXPECT_EQ(visible(ads().*slot), kept) << name;
        }
    }
}

// Both corners use the same ids, so leaving banner-0 unfilled empties slot 0 on each side and both
// must settle on slot 1, with slot 2 left alone.
TEST_F(Requests, BothTopShowsPickTheirFirstLoadedSlotWithoutTheTopRightLogLine) {
    launch("", adsFile(R"({"placements": {"banner-0": {"fill": false}}})"));
    app().seconds(0.6);
    ads().AdsOn = true;
    ads().PrimaryOn = true;
    // Clears the log so that the absence of the line, and later its single appearance, are due to
    // the calls below.
    LogSink::get().forget();
    ads().Show_PrimaryOnlyTopBoth();
    EXPECT_FALSE(logged("ShowTop"));
    EXPECT_FALSE(visible(ads().TopRightBanner) || visible(ads().TopLeftBanner));
    EXPECT_TRUE(visible(ads().TopRightBanner1));
    EXPECT_TRUE(visible(ads().TopLeftBanner1));
    EXPECT_FALSE(visible(ads().TopRightBanner2) || visible(ads().TopLeftBanner2));
    // the top-right show alone logs its line, before it looks at any switch
    ads().AdsOn = false;
    // With AdsOn false the show has nothing to display, yet the line still appears once.
    ads().Show_TopRightB();
    EXPECT_EQ(count('I', "ShowTop"), 1);
}

// Puts a spy in place of the manager, with no ad scene loaded. The destructor body clears the
// pointer before the spy member is destroyed.
class LargeBannerPanel : public testing::RuntimeTest {
protected:
    LargeBannerPanel() { AdsScript::instance = &spy_; }
    ~LargeBannerPanel() override { AdsScript::instance = nullptr; }
    testing::AdsSpy spy_;
};

TEST_F(LargeBannerPanel, OpeningShowsTheBottomLeftRectangleBeforeTheInterstitial) {
    // The panel starts inactive, so its opening happens at show. The exact comparison also rules
    // out any call made while the objects were loading.
    loadObjects(R"([{"id": "p", "name": "Panel", "active": false, "components": [{"type": "large_Banner_Right"}]}])");
    object("Panel").show();
    EXPECT_EQ(spy_.calls, (std::vector<std::string>{"Show_BottomLeftLargeB", "Show_Interstitial"}));
}

}  // namespace
}  // namespace straddle
