// The follow camera, the three view buttons, the turntable and the screen fader, on small scenes.
#include <algorithm>
#include <cmath>

#include "gameplay/CameraControlls_A22.h"
#include "gameplay/RotateCam_A22.h"
#include "gameplay/ScreenFader_A22.h"
#include "gameplay/SmoothFollow.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

using testing::RuntimeTest;

class Follow : public RuntimeTest {
protected:
    /// A target at the origin turned to `targetHeading`, and the camera 10 m away at `cameraHeading`.
    void build(float targetHeading, float cameraHeading, float rotationDamping, float heightDamping) {
        // The camera's position is the same for every heading; `cameraHeading` goes into its
        // rotation alone. The follow camera takes its starting heading from that rotation and
        // places itself around the target from it, so tests look at the placement after a frame
        // and not before.
        loadObjects(R"([
          {"id": "t", "name": "Target", "position": [0, 1, 0], "rotation": [0, )" + std::to_string(targetHeading) + R"(, 0]},
          {"id": "c", "name": "Cam", "position": [0, 3, -10], "rotation": [0, )" + std::to_string(cameraHeading) + R"(, 0],
           "components": [{"type": "SmoothFollow", "target": "#t", "distance": 10, "height": 5,
                           "rotationDamping": )" + std::to_string(rotationDamping) + R"(,
                           "heightDamping": )" + std::to_string(heightDamping) + R"(}]}
        ])");
    }
    Transform& cam() { return object("Cam").transform(); }
    /// Heading in -180..180 of the camera's placement as seen from the target.
    float placementHeading() {
        // Taken from the camera to the target, so the result is the heading of a camera looking at
        // the target. At (0, 3, -10) the difference is 10 along z and the heading 0. Height plays
        // no part.
        Vec3 back = object("Target").transform().position() - cam().position();
        return std::atan2(back.x, back.z) * kRadToDeg;
    }
};

TEST_F(Follow, TurnsTheShortWayThroughZero) {
    build(350, 10, 30, 0);  // factor 30 / 60 = 0.5 per frame
    frames(1);
    EXPECT_NEAR(placementHeading(), 0, 1e-2);  // half-way from 10 to 350 through 0, not through 180
    EXPECT_NEAR(cam().position().z, -10, 1e-3);
    frames(1);
    // Half of what was left: from 0 towards -10, which is the same heading as 350.
    EXPECT_NEAR(placementHeading(), -5, 1e-2);
}

TEST_F(Follow, ALargeStepReachesTheWantedHeadingAndHeightWithoutOvershoot) {
    // 1000 / 60 is about 16.7 per frame, far above 1. Unless the factor is limited to 1, the
    // camera would swing past the target heading and height.
    build(350, 10, 1000, 1000);
    frames(1);
    EXPECT_NEAR(placementHeading(), -10, 1e-2);
    EXPECT_NEAR(cam().position().y, 6, 1e-4);  // target height 1 + height 5
    Vec3 flat = cam().position() - object("Target").transform().position();
    // The distance of 10 is measured along the ground. With the height difference of 5 left in,
    // the length would be about 11.18.
    flat.y = 0;
    EXPECT_NEAR(flat.length(), 10, 1e-3);
    // More frames at the goal must not make the camera swing or drift.
    frames(3);
    EXPECT_NEAR(placementHeading(), -10, 1e-2);
    EXPECT_NEAR(cam().position().y, 6, 1e-4);
}

TEST_F(Follow, ClimbsWithHeightDampingAndLooksAtTheTarget) {
    // Height damping 30 / 60 gives 0.5 per frame, so one frame covers half of the climb from 3 to
    // 6 and ends at 4.5.
    build(0, 0, 3, 30);
    frames(1);
    EXPECT_NEAR(cam().position().y, 3 + (6 - 3) * 0.5f, 1e-4);
    Vec3 toTarget = (object("Target").transform().position() - cam().position()).normalized();
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(dot(cam().forward(), toTarget), 1, 1e-4);
}

TEST_F(Follow, WithoutATargetNothingMoves) {
    build(0, 0, 3, 2);
    component<SmoothFollow>("Cam").target = nullptr;
    Vec3 before = cam().position();
    frames(5);
    // Compared exactly, since without a target the position must not be written at all.
    EXPECT_EQ(cam().position(), before);
}

TEST_F(Follow, FollowsInGameTimeSoAFrozenGameHoldsTheCameraStill) {
    struct Case {
        float scale;
        float headingAfterOneFrame;  ///< from 10 towards 350 at 30 a second
    };
    // The way from 10 to 350 is -20 degrees. At half speed the factor is 30 * 0.5 / 60 = 0.25, so
    // the heading goes from 10 to 5; at full speed it is 0.5 and the heading reaches 0. At scale 0
    // the camera is still placed at its starting heading of 10, but turns no further.
    for (Case c : {Case{0, 10}, Case{0.5f, 5}, Case{1, 0}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.scale));
        build(350, 10, 30, 30);
        Vec3 before = cam().position();
        Time::setScale(c.scale);
        frames(1);
        // Set back before the next case builds its scene, as the scale is shared by the whole
        // game.
        Time::setScale(1);
        EXPECT_NEAR(placementHeading(), c.headingAfterOneFrame, 1e-2);
        if (c.scale == 0) {
            EXPECT_NEAR(cam().position().y, before.y, 1e-5);  // no climb either
        }
    }
}

TEST(FollowAngle, WrapsTheDifferenceBeforeInterpolating) {
    // The difference is brought into -180..180 first and the result is left unwrapped. 350 - 10 =
    // 340 becomes -20, and half of it added to 10 gives 0. The other way round gives 350 + 10 =
    // 360, not 0. 190 becomes -170, and 750 becomes 30.
    EXPECT_FLOAT_EQ(SmoothFollow::lerpAngle(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(SmoothFollow::lerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(SmoothFollow::lerpAngle(0, 180, 0.5f), 90);
    EXPECT_FLOAT_EQ(SmoothFollow::lerpAngle(0, 190, 1), -170);
    EXPECT_FLOAT_EQ(SmoothFollow::lerpAngle(0, 720 + 30, 1), 30);
}

class ViewButtons : public RuntimeTest {
protected:
    void SetUp() override {
        // Only the front button starts active, so the cycle begins with frontCam().
        loadObjects(R"([
          {"id": "cam", "name": "Cam", "components": [{"type": "CameraController"}]},
          {"id": "front", "name": "front"}, {"id": "back", "name": "back", "active": false},
          {"id": "follow", "name": "follow", "active": false},
          {"id": "fp", "name": "frontPoint"}, {"id": "bp", "name": "backPoint"}, {"id": "sf", "name": "followPoint"},
          {"id": "ctl", "name": "Views", "components": [{"type": "CameraControlls_A22", "MainCamera": "#cam",
            "frontBtn": "#front", "backFixedbtn": "#back", "smoothFollowbtn": "#follow",
            "frontFixed": "#fp", "BackFixedcam": "#bp", "SmoothFollowCam": "#sf"}]}
        ])");
    }
    CameraController& camera() { return component<CameraController>("Cam"); }
    // Joins the names of the active buttons, so comparing with one name also proves that the other
    // two are hidden.
    std::string visibleButton() {
        std::string v;
        for (auto name : {"front", "back", "follow"})
            if (object(name).activeSelf()) v += name;
        return v;
    }
};

TEST_F(ViewButtons, TheThreeButtonsCycleBackToTheFirstView) {
    auto& views = component<CameraControlls_A22>("Views");
    using Mode = CameraController::Mode;
    views.frontCam();
    EXPECT_EQ(camera().mode, Mode::FixedPosition);
    EXPECT_EQ(camera().fixedPositionTarget, &object("frontPoint"));
    EXPECT_EQ(visibleButton(), "back");
    views.backCam();
    EXPECT_EQ(camera().mode, Mode::FixedPosition);
    EXPECT_EQ(camera().fixedPositionTarget, &object("backPoint"));
    EXPECT_EQ(visibleButton(), "follow");
    views.smooothFollowCam();
    EXPECT_EQ(camera().mode, Mode::SmoothFollow);
    EXPECT_EQ(camera().target, &object("followPoint"));
    EXPECT_EQ(visibleButton(), "front");
    // The second press of the first button closes the circle: it must work the same after the
    // follow view as at the start.
    views.frontCam();
    EXPECT_EQ(camera().fixedPositionTarget, &object("frontPoint"));
    EXPECT_EQ(visibleButton(), "back");
}

// The kit's follow view: gliding to a new car near by with its eyes on it, cutting to one far
// off, and climbing with a car that stands up.
class KitFollow : public RuntimeTest {
protected:
    void SetUp() override {
        // CarB is 20 m away, near enough to glide to; CarFar is 300 m away, which calls for a cut.
        // CarA's body is a child object, so it can rise while the car's root stays on the ground.
        loadObjects(R"([
          {"id": "a", "name": "CarA", "position": [0, 0, 0], "children": [
            {"id": "body", "name": "Body", "position": [0, 0.7, 0], "components": [{"type": "BoxCollider", "size": [2, 1.4, 4]}]}]},
          {"id": "b", "name": "CarB", "position": [20, 0, 0], "rotation": [0, 90, 0]},
          {"id": "far", "name": "CarFar", "position": [300, 0, 0]},
          {"id": "cam", "name": "Cam", "components": [{"type": "CameraController", "target": "#a",
            "followDistance": 10, "followHeight": 4, "blendSeconds": 0.5}]}
        ])");
        // One second, twice blendSeconds, so the camera has settled behind CarA before a test
        // starts.
        frames(60);
    }
    CameraController& camera() { return component<CameraController>("Cam"); }
    Transform& cam() { return object("Cam").transform(); }
    /// Degrees between where the camera looks and where `name` is.
    float offAxis(const char* name) {
        Vec3 to = (object(name).transform().position() - cam().position()).normalized();
        // Rounding can push the dot product slightly past 1, where acos gives NaN; the clamp
        // prevents that.
        return std::acos(std::clamp(dot(to, cam().forward()), -1.0f, 1.0f)) * kRadToDeg;
    }
};

TEST_F(KitFollow, GlidesToACarNearByLookingAtItAllTheWay) {
    Vec3 from = cam().position();
    camera().target = &object("CarB");
    // 30 frames are half a second, the whole of blendSeconds, so the aim is checked throughout the
    // glide.
    for (int k = 1; k <= 30; ++k) {
        frames(1);
        EXPECT_LT(offAxis("CarB"), 20) << "frame " << k;
        if (k == 1) EXPECT_LT(distance(cam().position(), from), 2.0f);  // a glide, not a cut
    }
}

TEST_F(KitFollow, CutsToACarFarOff) {
    camera().target = &object("CarFar");
    frames(1);
    // Just over the settled distance: 10 back and 4 up make about 10.8 m. Being within 12 m after
    // a single frame rules out a glide from 300 m away.
    EXPECT_LT(distance(cam().position(), object("CarFar").transform().position()), 12);
    EXPECT_LT(offAxis("CarFar"), 20);
}

TEST_F(KitFollow, ClimbsWithTheBodyOfACarThatStandsUp) {
    float sitting = cam().position().y;
    object("Body").transform().setLocalPosition({0, 2.2f, 0});  // stood up 1.5 m
    // Two seconds for the climb to settle. The root has not moved, so the rise can only come from
    // the body, 2.2 - 0.7 = 1.5 m.
    frames(120);
    EXPECT_NEAR(cam().position().y - sitting, 1.5f, 0.1f);
    object("Body").transform().setLocalPosition({0, 0.7f, 0});
    frames(120);
    // Sitting down again must bring the camera back, so the rise is not kept or added up.
    EXPECT_NEAR(cam().position().y, sitting, 0.1f);
}

class Turntable : public RuntimeTest {};

TEST_F(Turntable, TurnsFiftyDegreesASecondOfGameTimeAndStandsStillWhileFrozen) {
    loadObjects(R"([{"id": "t", "name": "Table", "components": [{"type": "RotateCam_A22"}]}])");
    frames(60);
    EXPECT_NEAR(object("Table").transform().localEulerAngles().y, 50, 1e-2);
    rt_.setTimeScale(0);
    // Two more seconds of turning would bring the angle to 150; it has to stay at 50.
    frames(120);
    EXPECT_NEAR(object("Table").transform().localEulerAngles().y, 50, 1e-2);
}

class Fader : public RuntimeTest {};

TEST_F(Fader, FadeToBlackHalvesEachChannelPerQuarterSecondFrameEvenWhileFrozen) {
    loadObjects(R"([{"id": "f", "name": "Fade", "components": [
        {"type": "UIImage", "color": [1, 0.5, 0.25, 1]}, {"type": "ScreenFader_A22"}]}])");
    // Lets the fader run one frame in its starting state, before a fade is asked for.
    frames(1);
    auto& fader = component<ScreenFader_A22>("Fade");
    EXPECT_TRUE(fader.UnDoFade);
    EXPECT_FALSE(fader.DoFade);
    EXPECT_EQ(component<UIImage>("Fade").color, (Color{1, 0.5f, 0.25f, 1}));  // speed 0 changes nothing
    fader.FadeToBlack(2);
    rt_.setTimeScale(0);
    // A frame of a quarter second at speed 2 gives a factor of 0.5, counted in real time because
    // the game is frozen. Alpha is halved with the colour channels. Halving these values is exact
    // in floating point, so the colours can be compared with ==.
    rt_.frame(0.25);
    EXPECT_EQ(component<UIImage>("Fade").color, (Color{0.5f, 0.25f, 0.125f, 0.5f}));
    rt_.frame(0.25);
    EXPECT_EQ(component<UIImage>("Fade").color, (Color{0.25f, 0.125f, 0.0625f, 0.25f}));
}

TEST_F(Fader, FadeToClearMovesASpriteTowardsOpaqueWhite) {
    loadObjects(R"([{"id": "f", "name": "Fade", "components": [
        {"type": "SpriteRenderer", "color": [0, 0, 0, 0]}, {"type": "ScreenFader_A22"}]}])");
    frames(1);
    // 100 / 60 is about 1.67 for one frame; unclamped, each channel would pass 1. The scene uses a
    // SpriteRenderer here, where the test above used a UIImage, so both kinds of picture are
    // covered.
    component<ScreenFader_A22>("Fade").FadeToClear(100);  // clamped to all the way
    frames(1);
    EXPECT_EQ(component<SpriteRenderer>("Fade").color, (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace straddle
