#pragma once
// One launch of the game with the ad manager's start-up scene: a headless runtime, saved
// settings on disk, the service stand-ins, and a build of two scenes (start-up, menu). Making
// a second Launch on the same folders is the next launch of the app.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "ads/AdsScript.h"
#include "ads/SecondaryAdLoader.h"
#include "engine/log.h"
#include "engine/overlays.h"
#include "engine/runtime.h"
#include "engine/settings_store.h"
#include "platform/engine.h"
#include "platform/settings.h"
#include "services/ad_simulation.h"
#include "services/services.h"
#include "support/runtime_fixture.h"

namespace straddle::testing {

/// The start-up scene: the ad manager and its secondary loader on one object, with editor ids.
inline std::string startupScene(const std::string& extraObjects = "") {
    return R"({"name": "Startup", "buildIndex": 0, "objects": [
      {"id": "ads", "name": "AdsManager", "components": [
        {"type": "AdsScript", "secondaryLoader": "#ads",
         "MainBannerId": "banner-0", "MainBannerId01": "banner-1", "MainBannerId02": "banner-2",
         "MainInterstitialID": "inter-0", "MainInterstitialID01": "inter-1", "MainInterstitialID02": "inter-2",
         "MainRewardedID": "rewarded-0", "MainRewardedID01": "rewarded-1", "MainRewardedID02": "rewarded-2",
         "MainNativeId": "native-0", "TarsiId": "game-7", "MainAppId": "app-1"},
        {"type": "SecondaryAdLoader"}]})" +
           extraObjects + "]}";
}

class Launch {
public:
    Launch(const std::string& assets, const std::string& dataDir, const std::string& remote,
           const std::string& adsFile)
        : rt_({assets, dataDir, true}),
          settings_(dataDir),
          services_(rt_, {remote, adsFile, dataDir, RemoteTimeouts{1, 2, 1, 64 * 1024}}) {
        rt_.scanBuild();
        started_ = rt_.loadSceneNow(0);
    }
    bool started() const { return started_; }
    Runtime& rt() { return rt_; }
    Services& services() { return services_; }
    AdsScript& ads() { return *AdsScript::instance; }
    SecondaryAdLoader& loader() { return *SecondaryAdLoader::instance; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_.frame(1.0 / 60.0);
    }
    void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60.0 - 1e-9))); }
    /// Runs frames until the remote answer has been delivered (it comes from a worker thread).
    void untilAnswered() {
        for (int i = 0; i < 20000 && services_.remoteConfig().fetching(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(services_.remoteConfig().fetching()) << "no remote answer";
    }

private:
    Runtime rt_;
    SettingsStore settings_;
    Services services_;
    bool started_ = false;
};

/// Folders for a run of launches: assets with the two scenes, a data dir, service files.
class Launches : public ::testing::Test {
protected:
    Launches() { LogSink::get().forget(); }
    void SetUp() override { writeScenes(startupScene()); }

    void writeScenes(const std::string& startup) {
        temp_.file("assets/scenes/0_startup.json", startup);
        temp_.file("assets/scenes/1_menu.json", R"({"name": "Menu", "buildIndex": 1, "objects": []})");
    }
    std::string assets() const { return (temp_.path() / "assets").string(); }
    std::string data() const { return (temp_.path() / "data").string(); }
    std::string remoteFile(const std::string& text) { return temp_.file("remote.json", text); }
    std::string adsFile(const std::string& text) { return temp_.file("ads.json", text); }

    Launch& launch(const std::string& remote = "", const std::string& ads = "") {
        current_.reset();
        current_.emplace(assets(), data(), remote, ads);
        EXPECT_TRUE(current_->started());
        return *current_;
    }

    static bool logged(const std::string& message) { return LogSink::get().seen(message); }
    /// How many lines of this level ('I' or 'E') had exactly this message.
    static int count(char level, const std::string& message) {
        auto lines = LogSink::get().recent();
        return static_cast<int>(std::count(lines.begin(), lines.end(), std::string(1, level) + " " + message));
    }
    static bool visible(const AdsScript::Banner& b) { return b && b->isVisible(); }

    TempDir temp_;
    std::optional<Launch> current_;
};

}  // namespace straddle::testing
