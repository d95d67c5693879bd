#pragma once
// A runtime whose build holds five tiny scenes (start-up, main menu, missions, the level screen
// and the gameplay scene), so that the screens' scene loads resolve and can be checked by name
// and index; an ad manager stand-in that records what the screens ask of it.

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsScript.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/settings.h"
#include "support/ads_spy.h"
#include "support/runtime_fixture.h"

namespace straddle::testing {


/// Built before the runtime so that the runtime can read its scenes.
struct ScratchBuild {
    TempDir assets;
    ScratchBuild() {
        const char* scenes[][2] = {{"0", "Startup"}, {"1", "MainMenu"}, {"2", "MissionSelection"},
                                   {"3", "LevelSelection_A22"}, {"4", "GamePlay_A22"}};
        for (auto& [index, name] : scenes)
            assets.file(std::string("scenes/") + index + ".json",
                        std::string(R"({"name": ")") + name + R"(", "buildIndex": )" + index +
                            R"(, "objects": []})");
    }
};

class MenuTest : protected ScratchBuild, public RuntimeTest {
protected:
    MenuTest() : RuntimeTest(assets.path().string()) {
        auto errors = rt_.scanBuild();
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    ~MenuTest() override {
        if (AdsScript::instance == &ads_) AdsScript::instance = nullptr;
    }

    /// Loads a screen under its own build index and name, as the build would.
    void loadScreen(int buildIndex, const std::string& name, const std::string& objectsJson) {
        loadScene(R"({"name": ")" + name + R"(", "buildIndex": )" + std::to_string(buildIndex) +
                  R"(, "objects": )" + objectsJson + "}");
    }
    void useRecordingAds() { AdsScript::instance = &ads_; }

    void pressKey(Key key) { rt_.input().keyEvent(key, true); frames(1); }
    void releaseKey(Key key) { rt_.input().keyEvent(key, false); frames(1); }

    std::string sceneName() const { return rt_.scene() ? rt_.scene()->name() : ""; }
    int sceneIndex() const { return rt_.scene() ? rt_.scene()->buildIndex() : -1; }

    int clicks(const std::string& objectName) { return component<AudioSource>(objectName).playCount(); }
    bool active(const std::string& objectName) { return object(objectName).activeInHierarchy(); }

    /// Messages logged so far, without their level, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (auto& line : LogSink::get().recent()) out.push_back(line.substr(2));
        return out;
    }
    int timesLogged(const std::string& message) const {
        auto m = messages();
        return static_cast<int>(std::count(m.begin(), m.end(), message));
    }

    AdsSpy ads_;
};

}  // namespace straddle::testing
