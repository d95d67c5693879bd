// The level screen: the per-mission marks it keeps in range, the entries the unlock counter
// opens, choosing a level with and without the remote-switched 10 s wait, and the ways back.
#include <gtest/gtest.h>

#include "menus/LevelSelection_A22.h"
#include "menus/LevelTileResults.h"
#include "menus/MissionOneSelection_A22.h"
#include "menus/menu_fixture.h"
#include "platform/ui.h"
#include "state/keys.h"

namespace straddle {
namespace {

using testing::MenuTest;

/// Level entries with a disabled Button, a label (child 0) and a lock (child 1).
std::string levelScreen(int entries = 4) {
    // Two strings grow side by side: `list` gets the references, such as "#l0", "#l1", and
    // `objects` the entries they point to. Each entry starts with its own comma because it follows
    // the mini-ad object in the array.
    std::string list, objects;
    for (int i = 0; i < entries; ++i) {
        std::string n = std::to_string(i), id = "l" + n;
        list += (i ? ", " : "") + std::string("\"#") + id + "\"";
        objects += R"(, {"id": ")" + id + R"(", "name": "Level)" + n +
                   R"(", "components": [{"type": "Button", "enabled": false}],
             "children": [{"id": ")" + id + R"(label", "name": "Label)" + n + R"("},
                          {"id": ")" + id + R"(lock", "name": "Lock)" + n + R"("}]})";
    }
    return R"([{"id": "menu", "name": "Menu", "components": [{"type": "AudioSource"},
                {"type": "LevelSelection_A22", "levelsContent": [)" + list + R"(],
                 "loading": "#loading", "lodingminiad": "#miniad", "buttonSound": "click"}]},
               {"id": "loading", "name": "Loading", "active": false},
               {"id": "miniad", "name": "MiniAd"})" + objects + "]";
}

class LevelSelection : public MenuTest {
protected:
    // Both are static and would otherwise carry over from a test run earlier in the same process.
    void SetUp() override {
        MissionOneSelection_A22::SelectedPlayer = 0;
        LevelSelection_A22::levelLoaded.clear();
    }
    // Each call loads a new screen, and the frame after it lets the screen start and read the
    // settings. Whatever a test stores must be stored before this call to count for the visit.
    void open(int entries = 4) {
        loadScreen(3, "LevelSelection_A22", levelScreen(entries));
        frames(1);
    }
    LevelSelection_A22& screen() { return component<LevelSelection_A22>("Menu"); }
    // Not simply the opposite of locked(): an entry with its button on and its lock still showing
    // fails both, so a half-opened entry cannot pass for either.
    bool unlocked(int i) {
        std::string n = std::to_string(i);
        return component<Button>("Level" + n).enabled() && !active("Lock" + n) && active("Label" + n);
    }
    bool locked(int i) {
        std::string n = std::to_string(i);
        return !component<Button>("Level" + n).enabled() && active("Lock" + n);
    }
};

TEST_F(LevelSelection, FreshInstallOpensOnlyTheFirstEntry) {
    open();
    EXPECT_EQ(screen().levelOpen, 0);
    EXPECT_TRUE(unlocked(0));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(locked(i)) << i;
}

// The counter is the index of the last open entry, not a number of entries: 2 opens 0, 1 and 2.
TEST_F(LevelSelection, EntriesUpToTheUnlockCounterOpen) {
    Settings::setInt(keys::kLevelUnlock, 2);
    open();
    EXPECT_TRUE(unlocked(0));
    EXPECT_TRUE(unlocked(1));
    EXPECT_TRUE(unlocked(2));
    EXPECT_TRUE(locked(3));
}

// A counter of 30 runs far past the four entries, so the error count also checks that reaching for
// the others logs no error.
TEST_F(LevelSelection, ACounterPastTheEntriesOpensThemAll) {
    Settings::setInt(keys::kLevelUnlock, 30);
    open(4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(unlocked(i)) << i;
    EXPECT_EQ(LogSink::get().errorCount(), 0);
}

// The chosen mission counts from 0 and the keys from 1, so mission 1 keeps key 2 in range: 12
// becomes 8 there, while the other three keys still hold 12. Values from 1 to 8 stay as they are.
TEST_F(LevelSelection, OnlyTheChosenMissionsMarkIsKeptWithinOneToEight) {
    struct Case { int mission; int stored; int kept; } cases[] = {
        {1, 12, 8}, {2, 12, 8}, {0, 0, 1}, {3, -5, 1}, {1, 5, 5}, {0, 8, 8}};
    for (auto c : cases) {
        for (int k = 1; k <= 4; ++k) Settings::setInt(keys::missionLevelOpen(k), c.stored);
        MissionOneSelection_A22::SelectedPlayer = c.mission;
        open();
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(Settings::getInt(keys::missionLevelOpen(k)), k == c.mission + 1 ? c.kept : c.stored)
                << "mission " << c.mission << ", key " << k;
    }
}

// The values -1 and 4 lie just outside missions 0 to 3. The keys are removed first, so even
// writing a default would show.
TEST_F(LevelSelection, AnUnknownMissionTouchesNoMark) {
    for (int mission : {-1, 4}) {
        for (int k = 1; k <= 4; ++k) Settings::remove(keys::missionLevelOpen(k));
        MissionOneSelection_A22::SelectedPlayer = mission;
        open();
        for (int k = 1; k <= 4; ++k) EXPECT_FALSE(Settings::has(keys::missionLevelOpen(k))) << mission;
    }
}

// One line still says 0 and a later one the stored 6. The second search begins at the first match,
// so the order is checked too.
TEST_F(LevelSelection, MissionFourLogsTheOpenedLevelsTwice) {
    Settings::setInt(keys::kLevelUnlock, 6);
    MissionOneSelection_A22::SelectedPlayer = 3;
    open();
    auto m = messages();
    auto first = std::find(m.begin(), m.end(), "Opened Levels0");
    ASSERT_NE(first, m.end());
    EXPECT_NE(std::find(first, m.end(), "Opened Levels6"), m.end());
}

TEST_F(LevelSelection, OtherMissionsLogTheOpenedLevelsOnce) {
    Settings::setInt(keys::kLevelUnlock, 6);
    open();
    EXPECT_FALSE(logged("Opened Levels0"));
    EXPECT_EQ(timesLogged("Opened Levels6"), 1);
}

// A scene left while frozen passes its time scale of 0 on, and this screen's delayed load would
// never come due with it.
TEST_F(LevelSelection, TheScreenRestoresNormalTime) {
    rt_.setTimeScale(0);
    open();
    EXPECT_EQ(rt_.timeScale(), 1.0f);
}

TEST_F(LevelSelection, ChoosingALevelStoresItSwapsTheBannersAndLoadsTheGameAtOnce) {
    // Only a switch of exactly 1 brings the wait, so an absent key, 0, 2 and 7 must all load the
    // game on the next frame.
    for (int delaySwitch : {-1, 0, 2, 7}) {  // -1: the key is absent
        if (delaySwitch < 0) Settings::remove(keys::kDelayLevelSelectionPanel);
        else Settings::setInt(keys::kDelayLevelSelectionPanel, delaySwitch);
        useRecordingAds();
        // Ad calls and log lines from the round before would upset the exact list and the check
        // that no delay was logged.
        ads_.calls.clear();
        LogSink::get().forget();
        open();
        screen().LevelSelect(5);
        EXPECT_EQ(Settings::getInt(keys::kLevelNumber), 5);
        EXPECT_EQ(ads_.calls, (std::vector<std::string>{"Hide_TopLeftB", "Show_BottomLeftLargeB"}));
        EXPECT_EQ(clicks("Menu"), 1);
        EXPECT_TRUE(active("Loading"));
        EXPECT_TRUE(logged("select level=5"));
        EXPECT_TRUE(logged("HBB level"));
        EXPECT_FALSE(logged("InDelayy"));
        frames(1);
        EXPECT_EQ(sceneName(), "GamePlay_A22") << "switch " << delaySwitch;
    }
}

// "HBB level" is logged when the load happens and not when the level is chosen, so it marks the
// end of the wait: absent at first, there after 600 frames, which is 10 s.
TEST_F(LevelSelection, WithTheDelaySwitchTheGameLoadsTenSecondsLaterBehindTheLoadingPanel) {
    Settings::setInt(keys::kDelayLevelSelectionPanel, 1);
    open();
    screen().LevelSelect(3);
    EXPECT_EQ(messages().back(), "SBB level");
    EXPECT_TRUE(logged("InDelayy"));
    EXPECT_FALSE(logged("HBB level"));
    frames(599);
    EXPECT_EQ(sceneName(), "LevelSelection_A22");
    EXPECT_TRUE(active("Loading"));
    frames(1);
    EXPECT_EQ(sceneName(), "GamePlay_A22");
    EXPECT_TRUE(logged("HBB level"));
    EXPECT_EQ(Settings::getInt(keys::kLevelNumber), 3);
}

TEST_F(LevelSelection, TheDelayedLoadWaitsWhileTimeIsFrozen) {
    Settings::setInt(keys::kDelayLevelSelectionPanel, 1);
    open();
    screen().LevelSelect(3);
    rt_.setTimeScale(0);
    // Twice the length of the wait, and none of it counts; the full 10 s are still owed once the
    // scale is 1 again.
    seconds(20);
    EXPECT_EQ(sceneName(), "LevelSelection_A22");
    rt_.setTimeScale(1);
    seconds(10);
    EXPECT_EQ(sceneName(), "GamePlay_A22");
}

TEST_F(LevelSelection, TheAndroidBackKeyDuringTheDelayAbandonsTheGame) {
    rt_.platformOverride = "android";
    Settings::setInt(keys::kDelayLevelSelectionPanel, 1);
    open();
    screen().LevelSelect(3);
    // The key comes 4 s into the wait of 10 s. The 12 s run afterwards reach 16 s, well past the
    // moment the game would have loaded, so a load that survived the scene change would be seen.
    seconds(4);
    pressKey(Key::Escape);
    releaseKey(Key::Escape);
    EXPECT_EQ(sceneIndex(), 2);
    seconds(12);
    EXPECT_EQ(sceneIndex(), 2);
    EXPECT_FALSE(logged("HBB level"));
}

// Without the Android override the key leaves the scene alone. The click belongs to the release:
// the count is still 0 while the key is down.
TEST_F(LevelSelection, TheBackKeyElsewhereOnlyClicks) {
    open();
    pressKey(Key::Escape);
    EXPECT_EQ(clicks("Menu"), 0);
    releaseKey(Key::Escape);
    frames(2);
    EXPECT_EQ(clicks("Menu"), 1);
    EXPECT_EQ(sceneName(), "LevelSelection_A22");
}

TEST_F(LevelSelection, TheBackButtonGoesToTheMissionScreen) {
    open();
    screen().OnBtnBack();
    EXPECT_EQ(clicks("Menu"), 1);
    frames(1);
    EXPECT_EQ(sceneIndex(), 2);
}

// Up to 13 the counter is the level itself; from 14 on 13 is taken off, so 14 gives 1, 20 gives 7
// and 27 gives 14. The screen here has only four entries, so the level follows from the counter
// and not from the entries present.
TEST_F(LevelSelection, TheHighestEntryFoldsEntriesFourteenAndUpOntoLevelOneAndUp) {
    struct Case { int unlock, level; } cases[] = {{0, 0}, {1, 1}, {13, 13}, {14, 1}, {20, 7}, {27, 14}};
    for (auto c : cases) {
        Settings::setInt(keys::kLevelUnlock, c.unlock);
        open();
        screen().LevelSelectForLockbtn();
        EXPECT_EQ(Settings::getInt(keys::kLevelNumber), c.level) << "unlock " << c.unlock;
        frames(1);
        EXPECT_EQ(sceneName(), "GamePlay_A22");
    }
}

TEST_F(LevelSelection, ChangeSceneLoadsTheNamedSceneWithoutBannersOrLevel) {
    useRecordingAds();
    // A stored level that must still be 9 at the end shows that this way out chooses none.
    Settings::setInt(keys::kLevelNumber, 9);
    open();
    screen().ChangeScene("MainMenu");
    EXPECT_EQ(LevelSelection_A22::levelLoaded, "MainMenu");
    EXPECT_FALSE(active("MiniAd"));
    EXPECT_TRUE(active("Loading"));
    EXPECT_EQ(clicks("Menu"), 1);
    EXPECT_TRUE(ads_.calls.empty());
    frames(1);
    EXPECT_EQ(sceneName(), "MainMenu");
    EXPECT_EQ(Settings::getInt(keys::kLevelNumber), 9);
}

// The wait does not keep the name it was given: "MainMenu" is asked for and the game loads. The
// mini-ad object also stays on here, while the direct way switches it off.
TEST_F(LevelSelection, ChangeSceneWithTheDelaySwitchAlwaysEndsInTheGame) {
    Settings::setInt(keys::kDelayLevelSelectionPanel, 1);
    open();
    screen().ChangeScene("MainMenu");
    EXPECT_TRUE(active("MiniAd"));
    EXPECT_TRUE(logged("InDelayy"));
    seconds(10);
    EXPECT_EQ(sceneName(), "GamePlay_A22");
}

TEST_F(LevelSelection, AStoredUnlockCounterOpensItsEntriesOnTheNextVisit) {
    // Eight entries, so that after the counter goes to 5 there is still a sixth index to find
    // locked.
    open(8);
    screen().ForUnlockLevels(5);
    EXPECT_EQ(Settings::getInt(keys::kLevelUnlock), 5);
    EXPECT_TRUE(logged("select level=5"));
    EXPECT_TRUE(locked(5));  // this visit keeps the counter it started with
    open(8);
    for (int i = 0; i <= 5; ++i) EXPECT_TRUE(unlocked(i)) << i;
    EXPECT_TRUE(locked(6));
}

// The level is written back as it was read, so the setting alone could not show that the call did
// anything; the log line does.
TEST_F(LevelSelection, ForLockBtnRewritesTheChosenLevelAndLogsIt) {
    Settings::setInt(keys::kLevelNumber, 4);
    open();
    screen().ForLockBtn();
    EXPECT_EQ(Settings::getInt(keys::kLevelNumber), 4);
    EXPECT_TRUE(logged("select level=4"));
}

// The second number is the stars held on the level before, and -1 means no mark: counter 1 with no
// stars marks nothing. Counter 14 marks level 1, the same fold as for the highest entry, while 13
// still marks 13.
TEST(LevelTileResults, TheNextLevelIsMarkedOnlyAfterAWinOfTheOneBefore) {
    struct Case { int unlock, starsBefore, marked; };
    const Case cases[] = {{0, 0, -1}, {1, 3, 1}, {1, 0, -1}, {5, 2, 5}, {13, 1, 13}, {14, 3, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelTileResults::nextAfterWin(c.unlock, c.starsBefore), c.marked) << c.unlock << " " << c.starsBefore;
}

}  // namespace
}  // namespace straddle
