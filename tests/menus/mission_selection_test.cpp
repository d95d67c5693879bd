// The mission screen: the saved count of open missions, the entries it unlocks, the mission
// buttons, the opening overlay with its interstitial, and the ways back to the main menu.
#include <gtest/gtest.h>

#include "menus/MissionOneSelection_A22.h"
#include "menus/menu_fixture.h"
#include "platform/ui.h"
#include "state/keys.h"

namespace straddle {
namespace {

using testing::MenuTest;

/// Three mission entries (locked as the scene lays them out), the loading panel and overlay.
std::string missionScreen(int entries = 3) {
    // Both strings are built from the same k, so each "#m0"-style reference in levelsContent
    // matches the id of an entry that exists.
    std::string list, objects;
    for (int k = 0; k < entries; ++k) {
        std::string id = "m" + std::to_string(k);
        list += (k ? ", " : "") + std::string("\"#") + id + "\"";
        // Each entry opens with its own comma because it is appended after the overlay object, so
        // zero entries still give valid JSON. The lock is a child that starts active beside a
        // button that is not interactable, which is the locked state.
        objects += R"(, {"id": ")" + id + R"(", "name": "Mission)" + std::to_string(k) +
                   R"(", "components": [{"type": "Button", "interactable": false}],
             "children": [{"id": ")" + id + R"(lock", "name": "Lock)" + std::to_string(k) + R"("}]})";
    }
    return R"([{"id": "menu", "name": "Menu", "components": [{"type": "AudioSource"},
                {"type": "MissionOneSelection_A22", "levelsContent": [)" + list + R"(],
                 "loading": "#loading", "Loadingpanelll": "#overlay", "buttonSound": "click"}]},
               {"id": "loading", "name": "Loading", "active": false},
               {"id": "overlay", "name": "Overlay", "active": false})" + objects + "]";
}

class MissionSelection : public MenuTest {
protected:
    // Both values are static and outlive a scene, so a number from an earlier test would leak in.
    // Zero open missions lies outside the range 1 to 5 the screen keeps, so a later 1 must have
    // been written by the screen.
    void SetUp() override {
        MissionOneSelection_A22::MissionOpen = 0;
        MissionOneSelection_A22::SelectedPlayer = 0;
    }
    void open(int buildIndex = 2, int entries = 3) {
        loadScreen(buildIndex, "MissionSelection", missionScreen(entries));
        frames(1);
    }
    // Not the negation of locked(): an entry whose button works while its lock still shows fails
    // both, so a half-done unlock cannot pass.
    bool unlocked(int k) {
        std::string n = std::to_string(k);
        return component<Button>("Mission" + n).interactable && !active("Lock" + n);
    }
    bool locked(int k) {
        std::string n = std::to_string(k);
        return !component<Button>("Mission" + n).interactable && active("Lock" + n);
    }
};

TEST_F(MissionSelection, FreshInstallStoresOneOpenMissionAndUnlocksOnlyTheFirstEntry) {
    open();
    EXPECT_TRUE(Settings::has(keys::kMissionOpen));
    EXPECT_EQ(Settings::getInt(keys::kMissionOpen), 1);
    EXPECT_EQ(MissionOneSelection_A22::MissionOpen, 1);
    EXPECT_TRUE(unlocked(0));
    EXPECT_TRUE(locked(1));
    EXPECT_TRUE(locked(2));
}

TEST_F(MissionSelection, TheSavedCountIsKeptWithinOneToFive) {
    // Values inside the range pass unchanged, while -3 rises to 1 and 7 falls to 5. The screen is
    // reopened for each case because the count is read and corrected as it starts.
    struct Case { int stored, kept; } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 5}};
    for (auto c : cases) {
        Settings::setInt(keys::kMissionOpen, c.stored);
        open();
        EXPECT_EQ(Settings::getInt(keys::kMissionOpen), c.kept) << "stored " << c.stored;
        EXPECT_EQ(MissionOneSelection_A22::MissionOpen, c.kept) << "stored " << c.stored;
    }
}

TEST_F(MissionSelection, OpenEntriesUnlockAndTheRestKeepTheirLock) {
    Settings::setInt(keys::kMissionOpen, 2);
    open();
    EXPECT_TRUE(unlocked(0));
    EXPECT_TRUE(unlocked(1));
    EXPECT_TRUE(locked(2));
}

TEST_F(MissionSelection, MoreOpenMissionsThanEntriesUnlocksThemAllAndTheBackKeyStillWorks) {
    rt_.platformOverride = "android";
    // Five survives the range check but exceeds the three entries, so the unlocking has to stop at
    // the end of the list without logging an error.
    Settings::setInt(keys::kMissionOpen, 5);
    open(2, 3);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(unlocked(k)) << k;
    EXPECT_EQ(LogSink::get().errorCount(), 0);
    pressKey(Key::Escape);
    releaseKey(Key::Escape);
    EXPECT_EQ(sceneIndex(), 1);
}

TEST_F(MissionSelection, TheOpeningOverlayRequestsAnInterstitialAfterOneAndAHalfSecondsAndLeavesASecondLater) {
    useRecordingAds();
    loadScreen(2, "MissionSelection", missionScreen());
    frames(1);
    EXPECT_TRUE(active("Overlay"));
    // At 60 frames a second, 1.5 s is 90 frames counted from frame 1. This stops at frame 89, and
    // the two frames below reach 91.
    frames(88);  // 1.5 s after the first frame's start step falls in frame 91
    EXPECT_EQ(ads_.count("Show_Interstitial"), 0);
    frames(2);
    EXPECT_EQ(ads_.calls, std::vector<std::string>{"Show_Interstitial"});
    EXPECT_TRUE(active("Overlay"));
    seconds(1.0);
    EXPECT_FALSE(active("Overlay"));
    EXPECT_EQ(ads_.count("Show_Interstitial"), 1);
}

TEST_F(MissionSelection, TheOverlayAlsoLeavesWithoutAnAdManager) {
    open();
    // 1.5 s before the ad step plus 1 s until the overlay leaves makes 2.5 s; the rest is slack.
    seconds(2.6);
    EXPECT_FALSE(active("Overlay"));
}

TEST_F(MissionSelection, MissionButtonsRecordTheMissionShowTheLoadingPanelAndStayOnTheScreen) {
    // The recorded mission is the button's number less one. OnBtnLevel2 is the one case that
    // expects no click sound.
    struct Case { const char* op; int mission; int clicks; } cases[] = {
        {"OnBtnLevel1", 0, 1}, {"OnBtnLevel2", 1, 0}, {"OnBtnLevel3", 2, 1}, {"OnBtnLevel4", 3, 1}};
    for (auto c : cases) {
        // Nine matches no case, so the check on the key passes only if the button wrote it; a
        // leftover 0 would satisfy the first case by itself.
        Settings::setInt(keys::kSelectedPlayer, 9);
        open();
        std::string why;
        ASSERT_TRUE(runOperation(object("Menu"), "MissionOneSelection_A22", c.op, OpArg{}, why)) << why;
        EXPECT_EQ(Settings::getInt(keys::kSelectedPlayer), c.mission) << c.op;
        EXPECT_EQ(MissionOneSelection_A22::SelectedPlayer, c.mission) << c.op;
        EXPECT_EQ(clicks("Menu"), c.clicks) << c.op;
        EXPECT_TRUE(active("Loading")) << c.op;
        // Other tests here see a requested scene load after one frame, so three frames are enough
        // to show that none was requested.
        frames(3);
        EXPECT_EQ(sceneName(), "MissionSelection") << c.op;
    }
}

TEST_F(MissionSelection, PlayerModeSOpensTheLevelScreenByName) {
    open();
    component<MissionOneSelection_A22>("Menu").PlayerModeS();
    frames(1);
    EXPECT_EQ(sceneName(), "LevelSelection_A22");
}

TEST_F(MissionSelection, TheBackButtonGoesOneSceneBackWithAClick) {
    // Index 3 tells "one scene back" from "main menu": the result must be 2, whereas from index 2
    // both would give 1.
    open(3);
    auto& screen = component<MissionOneSelection_A22>("Menu");
    screen.OnBtnBack();
    // Checked before the next frame, because the scene change replaces the object whose audio
    // source holds the count.
    EXPECT_EQ(clicks("Menu"), 1);
    frames(1);
    EXPECT_EQ(sceneIndex(), 2);
}

TEST_F(MissionSelection, TheBackKeyOnAndroidReturnsToTheMainMenuAtKeyRelease) {
    rt_.platformOverride = "android";
    // From index 4, going one scene back would give 3, so landing on 1 shows that the key goes
    // straight to the main menu.
    open(4);  // whatever the current index
    pressKey(Key::Escape);
    EXPECT_EQ(sceneIndex(), 4);
    EXPECT_EQ(clicks("Menu"), 0);
    releaseKey(Key::Escape);
    EXPECT_EQ(sceneIndex(), 1);
}

TEST_F(MissionSelection, TheBackKeyElsewhereOnlyClicks) {
    open();
    pressKey(Key::Escape);
    releaseKey(Key::Escape);
    frames(2);
    EXPECT_EQ(sceneName(), "MissionSelection");
    EXPECT_EQ(clicks("Menu"), 1);
}

TEST_F(MissionSelection, TheChosenMissionOutlivesTheScreen) {
    open();
    // The third button stores 2, which differs from the 0 set in SetUp, so the value seen after
    // the scene change can only come from this press.
    component<MissionOneSelection_A22>("Menu").OnBtnLevel3();
    component<MissionOneSelection_A22>("Menu").PlayerModeS();
    frames(1);
    EXPECT_EQ(sceneName(), "LevelSelection_A22");
    EXPECT_EQ(MissionOneSelection_A22::SelectedPlayer, 2);
}

}  // namespace
}  // namespace straddle
