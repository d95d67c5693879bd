#pragma once
// The gameplay fixture (tests/fixtures/gameplay): a small "GamePlay_A22" scene whose main camera
// carries the mission controller, the panels and the countdown, beside stub scenes for the build
// order. An ad-manager double records what the facade forwards.

#include <string>
#include <vector>

#include "ads/AdsScript.h"
#include "engine/log.h"
#include "gameplay/PanelsHandler_A22.h"
#include "gameplay/TimeManager_A22.h"
#include "gameplay/missionstart_A22.h"
#include "platform/settings.h"
#include "state/keys.h"
#include "support/ads_spy.h"
#include "support/runtime_fixture.h"

namespace straddle::testing {

inline std::string gameplayFixture() { return std::string(STRADDLE_SOURCE_ASSETS) + "/../tests/fixtures/gameplay"; }


/// The facade calls as the ad manager sees them.
inline const std::vector<std::string> kShowBanner = {"Show_TopLeftB"};
inline const std::vector<std::string> kHideBanner2 = {"Hide_TopRightB"};
inline const std::vector<std::string> kHideBigBanner = {"Hide_TopLeftLargeB", "Hide_TopRightLargeB",
                                                        "Hide_BottomLeftLargeB", "Hide_BottomRightLargeB"};

inline std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

/// Resets the process-wide values the gameplay classes keep, as a fresh process has them.
inline void freshProcessValues() {
    missionstart_A22::again = true;
    TimeManager_A22::isGamePaused = false;
    TimeManager_A22::isTimeOver = false;
    PanelsHandler_A22::show_even_ad = 1;
}

class GameplayScene : public RuntimeTest {
protected:
    GameplayScene() : RuntimeTest(gameplayFixture()) {
        freshProcessValues();
        AdsScript::instance = &ads_;
        auto errors = rt_.scanBuild();
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    ~GameplayScene() override {
        if (AdsScript::instance == &ads_) AdsScript::instance = nullptr;
    }

    /// Loads the gameplay scene for `level` (stored in "level_number"; negative: key absent).
    void loadGameplay(int level) {
        if (level >= 0) Settings::setInt(keys::kLevelNumber, level);
        ASSERT_TRUE(rt_.loadSceneNow("GamePlay_A22"));
    }
    /// Loads the scene and runs its first frame, so the opening has handed over.
    void openGameplay(int level = 0) {
        loadGameplay(level);
        frames(1);
    }
    /// Presses the mission dialog's start button.
    void startMission() { button("startButton").click(); }
    /// Opens level 0 and starts it, one frame on: driving.
    void drive(int level = 0) {
        openGameplay(level);
        startMission();
        frames(1);
    }

    Button& button(const std::string& name) { return component<Button>(name); }
    missionstart_A22& mission() { return component<missionstart_A22>("Main Camera"); }
    PanelsHandler_A22& panels() { return component<PanelsHandler_A22>("Main Camera"); }
    TimeManager_A22& countdown() { return component<TimeManager_A22>("Main Camera"); }
    AudioSource& cameraAudio() { return component<AudioSource>("Main Camera"); }
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }

    /// Information lines logged since the last call (or since the start), oldest first.
    std::vector<std::string> newLines() {
        std::vector<std::string> lines;
        const auto& recent = LogSink::get().recent();
        for (size_t i = seenLines_; i < recent.size(); ++i)
            if (recent[i].rfind("I ", 0) == 0) lines.push_back(recent[i].substr(2));
        seenLines_ = recent.size();
        return lines;
    }
    void skipLines() { newLines(); }

    AdsSpy ads_;
    size_t seenLines_ = 0;
};

}  // namespace straddle::testing
