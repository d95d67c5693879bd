// Analytics start-up: the answer of the dependency check arrives on the service's own thread
// and only switches collection on and logs, whether or not its scene still exists.
#include <gtest/gtest.h>

#include "menus/menu_fixture.h"
#include "platform/analytics.h"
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
        frames(1);
    }
};

TEST_F(AnalyticsStartup, AnAvailableServiceIsInitialisedWithoutTheFrameLoop) {
    AnalyticsService::attach(temp_.path().string());
    start();
    AnalyticsService::joinChecks();  // no frame runs: the answer came on the service's thread
    EXPECT_TRUE(logged("Analytics initialised"));
    EXPECT_TRUE(Analytics::collectionEnabled());
    EXPECT_FALSE(Analytics::defaultAppInstance().empty());
}

TEST_F(AnalyticsStartup, UnresolvedDependenciesAreOnlyLoggedAndCollectionIsStillOn) {
    AnalyticsService::attach("");
    start();
    AnalyticsService::joinChecks();
    EXPECT_TRUE(logged("Could not resolve all analytics dependencies: Unavailable"));
    EXPECT_FALSE(logged("Analytics initialised"));
    EXPECT_TRUE(Analytics::collectionEnabled());
    frames(3);  // play goes on
}

TEST_F(AnalyticsStartup, AnAnswerAfterTheSceneHasGoneTouchesNothingOfIt) {
    AnalyticsService::attach(temp_.path().string());
    start();
    loadObjects("[]");  // the behaviour is destroyed before the answer arrives
    AnalyticsService::joinChecks();
    EXPECT_TRUE(logged("Analytics initialised"));
    frames(1);
}

}  // namespace
}  // namespace straddle
