// The driving scenarios played again, checking on every frame that the camera that draws the
// picture is not inside anything solid: a parked car, a building, a wall, the vehicle itself.
#include <fstream>
#include <sstream>

#include "engine/script.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "services/services.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

constexpr float kNearPlaneRadius = 0.1f;  // m: what the camera's near plane sweeps

/// The camera the renderer would draw with: the enabled one with the highest depth on an
/// active object tagged MainCamera.
GameObject* drawingCamera() {
    Camera* best = nullptr;
    for (GameObject* o : Find::allByTag("MainCamera")) {
        if (!o->activeInHierarchy()) continue;
        auto* cam = o->getComponent<Camera>();
        if (cam && cam->enabled() && (!best || cam->depth > best->depth)) best = cam;
    }
    return best ? &best->gameObject() : nullptr;
}

std::string describe(Vec3 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

class CameraClearance : public testing::RuntimeTest {
protected:
    /// Runs a scenario; returns the frames where the camera was inside something, described.
    std::vector<std::string> play(const std::string& scenario) {
        std::ifstream in(std::string(STRADDLE_SOURCE_ASSETS) + "/../tests/scenarios/" + scenario);
        std::stringstream text;
        text << in.rdbuf();
        ParsedScript script = parseScript(text.str());
        EXPECT_TRUE(script.errors.empty()) << scenario;
        EXPECT_TRUE(rt_.scanBuild().empty());
        Services services(rt_, {"", "", temp_.path().string()});
        EXPECT_TRUE(rt_.loadSceneNow(0));
        ScriptRunner runner(rt_, script.commands);
        std::vector<std::string> inside;
        long long frame = 0;
        for (long long owed = runner.next(); owed >= 0 && !rt_.quitRequested(); owed = runner.next()) {
            for (; owed > 0; --owed, ++frame) {
                rt_.frame(1.0 / 60.0);
                GameObject* cam = drawingCamera();
                if (!cam) continue;
                for (Collider* c : Physics::solidsAt(cam->transform().position(), kNearPlaneRadius))
                    if (inside.size() < 10)
                        inside.push_back("frame " + std::to_string(frame) + ": " + cam->name() + " at " +
                                         describe(cam->transform().position()) + " inside " + c->gameObject().name());
            }
        }
        EXPECT_EQ(runner.failures(), 0) << scenario << " no longer plays through";
        return inside;
    }
};

class CameraClearanceIn : public CameraClearance, public ::testing::WithParamInterface<const char*> {};

TEST_P(CameraClearanceIn, TheViewStaysOutOfEverySolidThingWhileTheLevelIsPlayed) {
    std::vector<std::string> inside = play(GetParam());
    EXPECT_TRUE(inside.empty()) << inside.size() << "+ frames";
    for (auto& line : inside) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, CameraClearanceIn,
                         ::testing::Values("level_00_drive.txt", "level_01_drive.txt", "level_03_drive.txt",
                                           "level_00_four_strikes.txt", "new_player_path.txt", "camera_by_a_wall.txt"),
                         [](const auto& info) {
                             std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace straddle
