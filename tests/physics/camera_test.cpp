// The kit's camera controller in its three modes, and bodies that outlive a scene.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/vehicle.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

using testing::RuntimeTest;

// Steps a CameraController through frames and measures its pose against a target at the origin.
// SetUp loads the same scene for every mode; a test then changes the mode, the target or a wall
// and runs frames, because the pose follows with the next frame. Whether a frame ran before the
// change matters: a mode set before the first frame is taken up at once, while one set later is
// blended to. The last fixture checks instead that a kept body still collides after another scene
// is loaded.
class CameraModes : public RuntimeTest {
protected:
    void SetUp() override {
        // Seat and CrashView are both children of the target, about 1.2 and 13.6 units from it.
        // That distance is what sets them apart in the tests: from the near one the camera looks
        // along the vehicle, from the far one at it.
        loadObjects(R"([
          {"id": "target", "name": "Target", "position": [0, 0, 0]},
          {"id": "post", "name": "Post", "position": [20, 5, 0]},
          {"id": "seat", "name": "Seat", "parent": "#target", "position": [0, 1.2, 0.3]},
          {"id": "crash", "name": "CrashView", "parent": "#target", "position": [6, 7, -10]},
          {"id": "other", "name": "NextCar", "position": [20, 0, 0]},
          {"id": "cam", "name": "Cam", "components": [{"type": "CameraController", "target": "#target",
            "fixedPositionTarget": "#post", "followDistance": 10, "followHeight": 5,
            "orbitDistance": 10, "orbitMinDistance": 4, "orbitYaw": 0, "orbitPitch": 0}]}])");
    }
    CameraController& cam() { return component<CameraController>("Cam"); }
    Transform& camPose() { return object("Cam").transform(); }
};

TEST_F(CameraModes, SmoothFollowStartsBehindTheTargetAndLagsUntilReset) {
    frames(1);
    // The target faces +z, so behind it means followDistance 10 along -z, raised by followHeight
    // 5.
    EXPECT_LT(distance(camPose().position(), Vec3{0, 5, -10}), 1e-3f);
    object("Target").transform().setEulerAngles({0, 90, 0});  // now faces +x: behind is -x
    frames(1);
    // One frame after the quarter turn the camera must have left x = 0 without reaching x = -10,
    // and must swing round the target rather than back away from it.
    EXPECT_GT(camPose().position().z, -10.5f);
    EXPECT_LT(camPose().position().x, -0.1f);  // turning, not there yet
    EXPECT_GT(camPose().position().x, -9.0f);
    // The reset drops the lag for an unchanged target, so the next frame stands at the settled
    // place.
    cam().resetSmoothFollow();
    frames(1);
    EXPECT_LT(distance(camPose().position(), Vec3{-10, 5, 0}), 1e-3f);
    EXPECT_GT(camPose().forward().x, 0.8f);  // looking at the target
}

TEST_F(CameraModes, FixedPositionSitsOnItsPointAndLooksAtTheTarget) {
    cam().mode = CameraController::Mode::FixedPosition;
    frames(1);
    EXPECT_LT(distance(camPose().position(), Vec3{20, 5, 0}), 1e-4f);
    // From (20, 5, 0) the direction to the origin has x = -20 / 20.6, about -0.97.
    EXPECT_LT(camPose().forward().x, -0.9f);
    // A point on the vehicle (a driver's seat) looks the way the vehicle faces.
    cam().fixedPositionTarget = &object("Seat");
    // The mode stays the same, so a new fixed point is reached within one frame, with no blend.
    frames(1);
    EXPECT_LT(distance(camPose().position(), Vec3{0, 1.2f, 0.3f}), 1e-4f);
    EXPECT_GT(camPose().forward().z, 0.99f);
}

TEST_F(CameraModes, OrbitKeepsItsDistanceClampsPitchAndComesInFrontOfAWall) {
    cam().mode = CameraController::Mode::Orbit;
    cam().orbitPitch = 80;  // beyond the 60 degree limit
    frames(1);
    // The clamped pitch is written back into the field, so the excess of 20 degrees is not kept
    // for later.
    EXPECT_FLOAT_EQ(cam().orbitPitch, 60);
    EXPECT_NEAR(distance(camPose().position(), {0, 0, 0}), 10, 1e-3f);
    cam().orbitPitch = 0;
    auto* wall = Objects::create("Wall");
    wall->transform().setPosition({0, 0, -7});
    wall->addComponent<BoxCollider>()->size = {10, 10, 1};
    frames(1);
    // The wall is 1 thick around z = -7, so its near face is at -6.5 and the camera stops about
    // 0.2 in front of it.
    EXPECT_NEAR(camPose().position().z, -6.3f, 0.05f);
    wall->transform().setPosition({0, 0, -2});  // inside the minimum distance: the minimum holds
    frames(1);
    EXPECT_NEAR(camPose().position().z, -4.0f, 0.05f);
}

TEST_F(CameraModes, AFarPointHeldByTheVehicleLooksAtIt) {
    cam().mode = CameraController::Mode::FixedPosition;
    cam().fixedPositionTarget = &object("CrashView");
    frames(1);
    Vec3 toCar = (Vec3{0, 0, 0} - camPose().position()).normalized();
    // A dot product above 0.999 allows an error of about 2.5 degrees.
    EXPECT_GT(dot(camPose().forward(), toCar), 0.999f);
}

TEST_F(CameraModes, FollowComesInFrontOfAWallAtOnceAndEasesBackOutWhenItGoes) {
    auto* wall = Objects::create("Wall");
    wall->transform().setPosition({0, 0, -7});
    wall->addComponent<BoxCollider>()->size = {10, 10, 1};
    frames(1);
    // Pulling in must be done within this one frame, as a camera easing in would spend the frames
    // between inside or behind the wall. Easing out has no such need.
    EXPECT_GT(camPose().position().z, -6.5f);  // the wall's near face
    EXPECT_LT(camPose().position().z, -5.5f);  // but not pulled further than it must
    EXPECT_TRUE(Physics::solidsAt(camPose().position(), 0.1f).empty());
    wall->transform().setPosition({0, 0, -40});
    frames(1);
    float firstStep = camPose().position().z;
    EXPECT_GT(firstStep, -7.0f);  // no jump straight back
    seconds(3);
    EXPECT_LT(distance(camPose().position(), Vec3{0, 5, -10}), 0.05f);
}

TEST_F(CameraModes, ARightAngleTurnNeverTrailsTheHeadingFarAndNeverSwingsPast) {
    cam().followRotationDamping = 3;
    frames(1);
    object("Target").transform().setEulerAngles({0, 90, 0});
    float widest = 0, furthest = -1000;
    // The extremes are gathered frame by frame; the final pose alone could not show a swing past
    // 90 that had been corrected by then.
    for (int f = 0; f < 240; ++f) {
        frames(1);
        Vec3 back = Vec3{0, 0, 0} - camPose().position();
        // The heading is the direction from camera to target: 0 with the camera at z = -10, and 90
        // once it stands at x = -10.
        float heading = std::atan2(back.x, back.z) * kRadToDeg;
        widest = std::max(widest, std::abs(deltaAngle(heading, 90)));
        furthest = std::max(furthest, heading);
    }
    EXPECT_LE(widest, cam().followMaxLag + 0.5f);
    EXPECT_LE(furthest, 90.5f);  // critically damped: it settles without overshooting
    Vec3 back = Vec3{0, 0, 0} - camPose().position();
    EXPECT_NEAR(std::atan2(back.x, back.z) * kRadToDeg, 90, 0.5f);
}

TEST_F(CameraModes, ANewTargetIsGlidedToOverTheBlendTime) {
    frames(1);
    cam().target = &object("NextCar");
    // Even with a reset, which cuts to the settled place for the same target, a changed target is
    // glided to.
    cam().resetSmoothFollow();
    frames(1);
    // NextCar's position (20, 0, 0) plus the offset behind and above, (0, 5, -10).
    Vec3 settled{20, 5, -10};
    EXPECT_GT(distance(camPose().position(), settled), 10.0f);  // no cut
    seconds(cam().blendSeconds);
    EXPECT_LT(distance(camPose().position(), settled), 1e-3f);
}

TEST_F(CameraModes, AShakeKnocksTheViewAndFadesOut) {
    frames(1);
    // The target stands still, so this pose can serve as the reference: the shake must leave no
    // lasting offset on it.
    Vec3 rest = camPose().position();
    cam().shake(0.2f, 0.3f);
    frames(2);
    EXPECT_GT(distance(camPose().position(), rest), 0.01f);
    seconds(0.25);
    EXPECT_LT(distance(camPose().position(), rest), 1e-4f);
}

TEST_F(CameraModes, ANewModeIsGlidedToOverTheBlendTime) {
    frames(1);
    // The frame before this line gives the blend a pose to start from, about 22 units from the
    // post.
    cam().mode = CameraController::Mode::FixedPosition;  // the view of a crash
    frames(1);
    Vec3 post{20, 5, 0};
    EXPECT_GT(distance(camPose().position(), post), 10.0f);  // no cut
    seconds(cam().blendSeconds);
    EXPECT_LT(distance(camPose().position(), post), 1e-3f);
}

TEST_F(CameraModes, ComingOutFromAWallAtThePivotTheViewStandsAtLeastItsMinimumReachOff) {
    const Vec3 pivot{0, 2.2f, 0};  // over the target, where the view is kept clear from
    auto* wall = Objects::create("Wall");
    // The near face is at z = -0.5, closer than the minimum reach checked below, so here the wall
    // wins over the minimum.
    wall->transform().setPosition({0, 0, -0.6f});
    wall->addComponent<BoxCollider>()->size = {10, 10, 0.2f};
    frames(1);
    EXPECT_LT(distance(camPose().position(), pivot), 0.5f) << "in front of the wall";
    wall->transform().setPosition({0, 0, -3});  // room again, yet the view eases back out
    frames(1);
    // The near face is now at -2.9. The view must jump over the first 0.59 at once and ease out
    // over the rest.
    float reach = distance(camPose().position(), pivot);
    EXPECT_GE(reach, 0.59f) << "never inside the vehicle while there is room";
    EXPECT_LT(reach, 1.5f) << "no jump straight back";
}

class PersistentBodies : public RuntimeTest {};

TEST_F(PersistentBodies, ABodyKeptAcrossScenesLandsOnTheNextScenesGround) {
    loadObjects(R"([
      {"id": "ground", "name": "Ground", "components": [{"type": "BoxCollider", "size": [50, 1, 50], "center": [0, -0.5, 0]}]},
      {"id": "box", "name": "Keeper", "position": [0, 0.5, 0], "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]}])");
    // Must come before the second load, which would otherwise take the box away with its scene.
    object("Keeper").keepAcrossScenes();
    seconds(1);
    loadObjects(R"([
      {"id": "floor", "name": "Floor", "position": [0, -3, 0], "components": [{"type": "BoxCollider", "size": [50, 1, 50], "center": [0, -0.5, 0]}]}])");
    seconds(2);
    // The new floor's top is at y = -3 and the box is 1 high, so its centre rests at -2.5.
    EXPECT_NEAR(object("Keeper").transform().position().y, -2.5f, 0.05f);
    RaycastHit hit;
    // The ray meets the box's top at -2 before the floor at -3, which shows that the kept collider
    // is still in the physics world and still leads to its object.
    ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.object->name(), "Keeper");
}

}  // namespace
}  // namespace straddle
