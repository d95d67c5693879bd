// Whole paths through the gameplay fixture, written in the automation script the headless game
// runs, so they read as a player's session.
#include "engine/script.h"
#include "gameplay_fixture.h"

namespace straddle {
namespace {

using testing::GameplayScene;

class FixtureScript : public GameplayScene {
protected:
    /// Runs `text` against the fixture from the gameplay scene at `level`; returns the failures.
    int run(int level, const std::string& text) {
        ParsedScript script = parseScript(text);
        EXPECT_TRUE(script.errors.empty()) << script.errors.front();
        loadGameplay(level);
        ScriptRunner runner(rt_, script.commands);
        for (long long owed = runner.next(); owed >= 0; owed = runner.next())
            for (; owed > 0; --owed) rt_.frame(1.0 / 60.0);
        return runner.failures();
    }
};

TEST_F(FixtureScript, PauseResumeThenTimeUpAndTheDelayedRestart) {
    EXPECT_EQ(run(4, R"(
        frames 1
        expect-active missionDialoge true
        click startButton
        frames 1
        expect-text timeText 02:00
        expect-active HillsEnv true
        expect-active Cityenv false
        click pauseButton
        expect-active paused true
        expect-time-scale 0
        seconds 5
        click resumeButton
        expect-time-scale 1
        expect-log "HBB Resume"
        seconds 121
        expect-log "SBB TU"
        expect-active timesup true
        expect-time-scale 0
        click timesupRestartButton
        expect-time-scale 1
        seconds 4.1
        expect-scene GamePlay_A22
        expect-active timesup false
        expect-active missionDialoge true
    )"), 0);
    EXPECT_EQ(ads_.interstitials(), 3);  // pause, resume and the delayed restart
}

TEST_F(FixtureScript, ASuccessThenNextOpensTheLevelScreenWithOneMoreLevel) {
    EXPECT_EQ(run(0, R"(
        set-int level_numberUnlock 3
        frames 1
        click startButton
        seconds 10
        call "Main Camera" PanelsHandler_A22 Dia_Success
        expect-active success true
        expect-time-scale 0
        click nextButton
        frames 2
        expect-scene LevelSelection_A22
        expect-int level_numberUnlock 4
        expect-log "Unlock Next level=4"
        expect-time-scale 1
    )"), 0);
}

}  // namespace
}  // namespace straddle
