// The driving scenarios played again, checking on every frame that the camera that draws the
// picture is not inside anything solid: a parked car, a building, a wall, the vehicle itself.
#include "gameplay/scenario_frames.h"
#include "platform/physics.h"

namespace straddle {
namespace {

constexpr float kNearPlaneRadius = 0.1f;  // m: what the camera's near plane sweeps

std::string describe(Vec3 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

class CameraClearance : public testing::RuntimeTest {
protected:
    /// Runs a scenario; returns the frames where the camera was inside something, described.
    std::vector<std::string> play(const std::string& scenario) {
        std::vector<std::string> inside;
        testing::playScenario(rt_, temp_.path().string(), scenario, [&](long long frame) {
            Camera* drawing = testing::drawingCamera();
            if (!drawing) return;
            GameObject* cam = &drawing->gameObject();
            for (Collider* c : Physics::solidsAt(cam->transform().position(), kNearPlaneRadius))
                if (inside.size() < 10)
                    inside.push_back("frame " + std::to_string(frame) + ": " + cam->name() + " at " +
                                     describe(cam->transform().position()) + " inside " + c->gameObject().name());
        });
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
