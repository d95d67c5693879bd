// Two games on one data dir: every decision about a best time, stars or the unlock counter is
// made on what the file holds when it is written, so a game opened earlier never writes its old
// copy over a newer win, nor calls a worse time "a new best".
#include <gtest/gtest.h>

#include <optional>

#include "gameplay/LevelTable.h"
#include "gameplay/PanelsHandler_A22.h"
#include "gameplay/TimeManager_A22.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "state/keys.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

class TwoGamesOneStore : public testing::RuntimeTest {
protected:
    void SetUp() override {
        loadObjects(R"([
          {"id": "clock", "name": "Clock", "components": [{"type": "TimeManager_A22", "enabled": false}]},
          {"id": "panels", "name": "Panels",
           "components": [{"type": "AudioSource"}, {"type": "PanelsHandler_A22", "enabled": false}]},
          {"id": "dialog", "name": "Dialog", "active": false,
           "components": [{"type": "MissionResult", "countdown": "#clock", "stars": "#stars", "best": "#best"}],
           "children": [{"id": "stars", "name": "Stars", "components": [{"type": "UIText"}]},
                        {"id": "best", "name": "Best", "components": [{"type": "UIText"}]}]}
        ])");
    }
    /// Shows level 0's success dialog after a win in `seconds`, with the current store; returns
    /// its line about the time.
    std::string win(int seconds) {
        component<TimeManager_A22>("Clock").timeToCompleteLevel = static_cast<float>(timeLimit(0) - seconds);
        object("Dialog").setActive(true);
        std::string line = component<UIText>("Best").text;
        object("Dialog").setActive(false);
        return line;
    }
    std::string data() const { return (temp_.path() / "data").string(); }
};

TEST_F(TwoGamesOneStore, AWorseWinOfTheGameOpenedFirstKeepsTheOthersBest) {
    SettingsStore b(data());  // opened first, still running
    {
        SettingsStore a(data());
        EXPECT_NE(win(8).find("a new best"), std::string::npos);
    }
    b.makeCurrent();
    std::string line = win(103);
    EXPECT_EQ(line.find("a new best"), std::string::npos) << line;
    EXPECT_NE(line.find("best 0:08"), std::string::npos) << line;
    SettingsStore after(data());
    EXPECT_EQ(Settings::getInt(keys::bestSecondsKey(0)), 8);
    EXPECT_EQ(Settings::getInt(keys::starsKey(0)), 3);
}

TEST_F(TwoGamesOneStore, ABetterWinOfEitherGameIsKeptAndAnEqualTimeIsNoNewBest) {
    struct Case {
        int first, second;  ///< seconds: first game A, then game B (opened before A)
        int best, stars;    ///< what the file ends with
        bool secondIsNewBest;
    };
    for (Case c : {Case{103, 8, 8, 3, true}, Case{50, 50, 50, 3, false}, Case{100, 40, 40, 3, true},
                   Case{40, 100, 40, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        std::filesystem::remove_all(data());
        std::optional<SettingsStore> b(std::in_place, data());
        {
            SettingsStore a(data());
            win(c.first);
        }
        b->makeCurrent();
        EXPECT_EQ(win(c.second).find("a new best") != std::string::npos, c.secondIsNewBest);
        b.reset();
        SettingsStore after(data());
        EXPECT_EQ(Settings::getInt(keys::bestSecondsKey(0)), c.best);
        EXPECT_EQ(Settings::getInt(keys::starsKey(0)), c.stars);
    }
}

TEST_F(TwoGamesOneStore, NextRaisesTheUnlockCounterAsStoredNotAsFirstRead) {
    SettingsStore b(data());
    {
        SettingsStore a(data());
        Settings::setInt(keys::kLevelUnlock, 5);  // the other game moved on meanwhile
    }
    b.makeCurrent();
    component<PanelsHandler_A22>("Panels").Btn_Next();
    EXPECT_EQ(Settings::getInt(keys::kLevelUnlock), 6);
    EXPECT_TRUE(logged("Unlock Next level=6"));
}

}  // namespace
}  // namespace straddle
