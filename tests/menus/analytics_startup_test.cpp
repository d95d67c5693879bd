// Analytics start-up: the answer of the dependency check arrives on the frame loop, a fixed
// number of frames after the request in a headless run, and only switches collection on and
// logs, whether or not its scene still exists.
#include <gtest/gtest.h>

#include "menus/menu_fixture.h"
#include "platform/analytics.h"
#include "engine/answer_gate.h"
#include "services/analytics_service.h"

namespace straddle {
namespace {

using testing::MenuTest;

class AnalyticsStartup : public MenuTest {
protected:
    void SetUp() override { Analytics::setCollectionEnabled(false); }
    void TearDown() override { AnalyticsService::detach(); }
    void start() {
        loadObjects(R"([{"id": "a", "name": "Analytics", "components": [{"type": "Analytics_Ini"}]}])");
        frames(1);  // the request: its onStart
    }
    /// The frames after the request until the answer is due, with the check long done.
    void untilDue() {
        AnalyticsService::joinChecks();
        frames(AnswerGate::kFixedDelayFrames - 1);
        EXPECT_FALSE(logged("Analytics initialised")) << "before its frame";
        EXPECT_FALSE(logged("Could not resolve all analytics dependencies: Unavailable")) << "before its frame";
        frames(1);
    }
};

TEST_F(AnalyticsStartup, AnAvailableServiceIsInitialisedOnItsFrame) {
    AnalyticsService::attach(temp_.path().string());
    start();
    EXPECT_TRUE(Analytics::defaultAppInstance().empty());
    untilDue();
    EXPECT_TRUE(logged("Analytics initialised"));
    EXPECT_TRUE(Analytics::collectionEnabled());
    EXPECT_FALSE(Analytics::defaultAppInstance().empty());
}

TEST_F(AnalyticsStartup, UnresolvedDependenciesAreOnlyLoggedAndCollectionIsStillOn) {
    AnalyticsService::attach("");
    start();
    untilDue();
    EXPECT_TRUE(logged("Could not resolve all analytics dependencies: Unavailable"));
    EXPECT_FALSE(logged("Analytics initialised"));
    EXPECT_TRUE(Analytics::collectionEnabled());
    frames(3);  // play goes on
}

TEST_F(AnalyticsStartup, AnAnswerAfterTheSceneHasGoneTouchesNothingOfIt) {
    AnalyticsService::attach(temp_.path().string());
    start();
    loadObjects("[]");  // the behaviour is destroyed before the answer arrives
    untilDue();
    EXPECT_TRUE(logged("Analytics initialised"));
    frames(1);
}

}  // namespace
}  // namespace straddle
