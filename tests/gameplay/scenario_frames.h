#pragma once
// A scenario script played in the test's own runtime, frame by frame, with a look at each frame:
// the camera tests' way of watching what a player would see while a level is driven.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/script.h"
#include "platform/render.h"
#include "services/services.h"
#include "support/runtime_fixture.h"

namespace straddle::testing {

/// The camera the renderer would draw with: the enabled one with the highest depth on an
/// active object tagged MainCamera.
inline Camera* drawingCamera() {
    Camera* best = nullptr;
    for (GameObject* o : Find::allByTag("MainCamera")) {
        if (!o->activeInHierarchy()) continue;
        auto* cam = o->getComponent<Camera>();
        if (cam && cam->enabled() && (!best || cam->depth > best->depth)) best = cam;
    }
    return best;
}

/// Plays tests/scenarios/`scenario` from the start-up scene, calling `look(frame)` after every
/// frame; false (with a failure) when the script no longer plays through.
inline bool playScenario(Runtime& rt, const std::string& dataDir, const std::string& scenario,
                         const std::function<void(long long)>& look) {
    std::ifstream in(std::string(STRADDLE_SOURCE_ASSETS) + "/../tests/scenarios/" + scenario);
    std::stringstream text;
    text << in.rdbuf();
    ParsedScript script = parseScript(text.str());
    EXPECT_TRUE(script.errors.empty()) << scenario;
    EXPECT_TRUE(rt.scanBuild().empty());
    Services services(rt, {"", "", dataDir});
    EXPECT_TRUE(rt.loadSceneNow(0));
    ScriptRunner runner(rt, script.commands);
    long long frame = 0;
    for (long long owed = runner.next(); owed >= 0 && !rt.quitRequested(); owed = runner.next())
        for (; owed > 0; --owed, ++frame) {
            rt.frame(1.0 / 60.0);
            look(frame);
        }
    EXPECT_EQ(runner.failures(), 0) << scenario << " no longer plays through";
    return runner.failures() == 0;
}

}  // namespace straddle::testing
