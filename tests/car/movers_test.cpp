// The body and wheel movers and the wheel spinner.
#include <gtest/gtest.h>

#include <string>

#include "car/MoveTires_A22.h"
#include "car_fixture.h"
#include "platform/engine.h"

namespace straddle {
namespace {

using testing::CarTest;

// One row of the mover table: the component's type and settings as JSON text, and the motion it
// should produce. The text is pasted into the scene, so fields must be a valid list of members
// without a trailing comma.
struct MoverCase {
    const char* type;
    const char* fields;  ///< JSON members of the component
    Vec3 perSecond;      ///< expected motion in the object's own axes
};

class Movers : public CarTest, public ::testing::WithParamInterface<MoverCase> {
protected:
    /// One object turned 90 degrees about y, so "own axes" and world axes differ.
    void loadMover(const MoverCase& c) {
        // The component is loaded disabled, so the settling frame below passes without motion and
        // each test chooses the frame in which movement begins.
        loadObjects(std::string(R"([{"id": "m", "name": "Moved", "rotation": [0, 90, 0], "components": [{"type": ")") +
                    c.type + R"(", "enabled": false, )" + c.fields + "}]}]");
        frames(1);
    }
    Component& mover() { return *byId("m").getComponent(GetParam().type); }
    // For a unit rotation the conjugate is the inverse, so this carries a world displacement back
    // into the turned object's axes, where the table's expected values are written.
    Vec3 ownAxes(Vec3 worldDelta) { return byId("m").transform().rotation().conjugate() * worldDelta; }
};

TEST_P(Movers, EnabledForASecondMovesSpeedTimesOneSecondAlongItsOwnAxes) {
    const MoverCase& c = GetParam();
    loadMover(c);
    Transform& t = byId("m").transform();
    Vec3 start = t.position();
    mover().enable();
    frames(60);
    mover().disable();
    // These 30 further frames come before the measurement, so a mover that kept going after being
    // disabled would overshoot the expected distance.
    frames(30);
    Vec3 moved = ownAxes(t.position() - start);
    EXPECT_NEAR(moved.x, c.perSecond.x, 1e-4f);
    EXPECT_NEAR(moved.y, c.perSecond.y, 1e-4f);
    EXPECT_NEAR(moved.z, c.perSecond.z, 1e-4f);
}

TEST_P(Movers, NothingMovesWhileTheTimeScaleIsZeroAndReEnablingContinuesFromWhereItStopped) {
    loadMover(GetParam());
    Transform& t = byId("m").transform();
    mover().enable();
    frames(30);
    Vec3 half = t.position();
    rt_.setTimeScale(0);
    frames(100);
    EXPECT_EQ(t.position(), half);
    rt_.setTimeScale(1);
    mover().disable();
    frames(10);
    EXPECT_EQ(t.position(), half);
    mover().enable();
    frames(30);
    // The second run lasts 30 frames, half a second, so its distance is doubled to compare with
    // the per-second value. A speed of 1.15 gives 0.575 here and 1.15 after doubling.
    Vec3 whole = ownAxes(t.position() - half) * 2.0f;
    EXPECT_NEAR(whole.x, GetParam().perSecond.x, 1e-4f);
    EXPECT_NEAR(whole.y, GetParam().perSecond.y, 1e-4f);
    EXPECT_NEAR(whole.z, GetParam().perSecond.z, 1e-4f);
}

// Some rows set a speed alone and rely on the type's own axis; others give a direction that speed
// scales, so (-1, 0, 0.5) at speed 2 becomes (-2, 0, 1). The last two rows cover a zero speed and
// a zero direction, which must leave the object in place.
INSTANTIATE_TEST_SUITE_P(
    Family, Movers,
    ::testing::Values(
        MoverCase{"LerpTwo_A22", R"("speed": 1.15)", {0, 1.15f, 0}},
        MoverCase{"SitDownLerp_A22", R"("speed": -1.15)", {0, -1.15f, 0}},
        MoverCase{"LerpBody_A22", R"("speed": 0.5)", {0, 0.5f, 0}},
        MoverCase{"LeftTyreScript_A22", R"("speed": -1.1)", {-1.1f, 0, 0}},
        MoverCase{"RightTyreScript_A22", R"("speed": 1.1)", {1.1f, 0, 0}},
        MoverCase{"SitDownleftTyres_A22", R"("speed": 1.1)", {1.1f, 0, 0}},
        MoverCase{"SitDownRightTyres_A22", R"("speed": -1.1)", {-1.1f, 0, 0}},
        MoverCase{"EnemyElevatedCar_A22", R"("speed": 1, "x": 0, "y": 2, "z": 0)", {0, 2, 0}},
        MoverCase{"ElevateEnemyLeftTyre_A22", R"("x": -1, "y": 0, "z": 0.5, "speed": 2)", {-2, 0, 1}},
        MoverCase{"SitDownEnemyCar_A22", R"("x": 0, "y": -1, "z": 0, "speed": 1.5)", {0, -1.5f, 0}},
        MoverCase{"DeElevateEnemyTyre_A22", R"("x": 1, "y": 0, "z": 0, "speed": 4)", {4, 0, 0}},
        MoverCase{"LerpTwo_A22", R"("speed": 0)", {0, 0, 0}},
        MoverCase{"EnemyElevatedCar_A22", R"("speed": 3, "x": 0, "y": 0, "z": 0)", {0, 0, 0}}),
    [](const ::testing::TestParamInfo<MoverCase>& info) {
        // The index keeps the test names unique, as gtest requires, because a type can appear
        // twice: LerpTwo_A22 yields LerpTwo_A22_0 and LerpTwo_A22_11.
        return std::string(info.param.type) + "_" + std::to_string(info.index);
    });

// ---- the wheel spinner ----

class Spinner : public CarTest {
protected:
    void SetUp() override {
        loadObjects(R"([{"id": "w", "name": "Wheel", "components": [{"type": "MoveTires_A22"}]}])");
        frames(1);
    }
    MoveTires_A22& spinner() { return part<MoveTires_A22>("w"); }
    /// Turn about the wheel's own x axis since `from`, degrees.
    float turnedSince(Quat from) {
        // The relative rotation holds the sine and cosine of half the angle in x and w, hence the
        // doubling. This reads correctly for a turn purely about x; the measured spans are kept
        // well below a full turn.
        Quat d = from.conjugate() * byId("w").transform().rotation();
        return 2 * std::atan2(d.x, d.w) * kRadToDeg;
    }
};

TEST_F(Spinner, TurnsAboutItsAxle350DegreesPerSecond) {
    Quat start = byId("w").transform().rotation();
    frames(12);  // 0.2 s: 70 degrees
    EXPECT_NEAR(turnedSince(start), 70, 0.01f);
}

TEST_F(Spinner, ReEnablesItselfOneSecondAfterItsLastRunningFrame) {
    frames(120);
    spinner().disable();
    Quat stopped = byId("w").transform().rotation();
    // Frame 59 is still inside the one-second wait and frame 60 ends it. One more frame then turns
    // the wheel by about 5.8 degrees, clear of the threshold of 1.
    frames(59);
    EXPECT_FALSE(spinner().enabled());
    EXPECT_EQ(byId("w").transform().rotation().w, stopped.w);
    frames(1);
    EXPECT_TRUE(spinner().enabled());
    frames(1);
    EXPECT_GT(std::abs(turnedSince(stopped)), 1);
}

TEST_F(Spinner, KeepsOneWaitPendingWhileRunningPausedOrStopped) {
    int most = 0;
    // Sampling after each frame catches a wait that piles up even briefly, which a single count at
    // the end would miss.
    auto watch = [&](int) { most = std::max(most, spinner().pendingCount()); };
    framesWith(600, watch);
    rt_.setTimeScale(0);
    framesWith(600, watch);
    rt_.setTimeScale(1);
    spinner().disable();
    // Half a second is shorter than the wait, so it must still be pending when the counts are
    // checked.
    framesWith(30, watch);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(spinner().pendingCount(), 1);
    EXPECT_EQ(rt_.scheduler().pending(), 1u);
}

TEST_F(Spinner, APauseHoldsTheReEnablingWaitToo) {
    frames(10);
    spinner().disable();
    frames(30);
    rt_.setTimeScale(0);
    frames(300);
    EXPECT_FALSE(spinner().enabled());
    rt_.setTimeScale(1);
    // Paused frames do not count towards the wait: 30 before the pause and 29 after make 59, and
    // the next frame completes the second.
    frames(29);
    EXPECT_FALSE(spinner().enabled());
    frames(1);
    EXPECT_TRUE(spinner().enabled());
}

}  // namespace
}  // namespace straddle
