// The ghost's track: written and read back, cut where it stops reading, and the pose between
// two of its points.
#include <gtest/gtest.h>

#include "gameplay/RunGhost.h"

namespace straddle {
namespace {

using Pose = RunGhost::Pose;

// Puts small hand-made tracks through the ghost's text form and its lookup by time. A track is a
// list of poses in rising time: writeTrack and readTrack carry it to text and back within a small
// rounding error, and poseAt finds the pose for a moment.
TEST(RunGhostTrack, ReadsBackWhatWasWritten) {
    std::vector<Pose> track = {{0, {1, 2, 3}, Quat{}}, {0.1f, {1.5f, 2, 3.25f}, Quat::euler(0, 90, 0)}};
    auto back = RunGhost::readTrack(RunGhost::writeTrack(track));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_NEAR(back[1].position.z, 3.25f, 1e-3f);
    EXPECT_NEAR(back[1].rotation.y, track[1].rotation.y, 1e-4f);
}

TEST(RunGhostTrack, EndsAtTheFirstLineThatDoesNotRead) {
    // A line needs eight numbers, so seven give no pose. Reading stops for good at a bad line: the
    // sound third line of the second case is not picked up again.
    struct Case { const char* text; size_t poses; };
    for (Case c : {Case{"0 0 0 0 1 0 0 0\n0.1 1 0 0 1 0 0 0\n", 2}, Case{"0 0 0 0 1 0 0 0\nnot a pose\n0.2 1 0 0 1 0 0 0\n", 1},
                   Case{"0.5 0 0 0 1 0 0 0\n0.1 1 0 0 1 0 0 0\n", 1},  // back in time
                   Case{"0 0 0 0 1 0 0\n", 0}, Case{"", 0}})
        EXPECT_EQ(RunGhost::readTrack(c.text).size(), c.poses) << c.text;
}

TEST(RunGhostTrack, ThePoseBetweenTwoPointsLiesBetweenThemAndHoldsAtTheEnds) {
    std::vector<Pose> track = {{1, {0, 0, 0}, Quat{}}, {2, {10, 0, 0}, Quat{}}, {3, {10, 0, 10}, Quat{}}};
    struct Case { float t, x, z; };
    // At 2.25 a quarter of the way from z 0 to z 10 is done, which gives 2.5. Times before 1 or
    // after 3 take the first or last pose.
    for (Case c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{1.5f, 5, 0}, Case{2.25f, 10, 2.5f}, Case{3, 10, 10}, Case{9, 10, 10}}) {
        Pose p = RunGhost::poseAt(track, c.t);
        EXPECT_NEAR(p.position.x, c.x, 1e-4f) << c.t;
        EXPECT_NEAR(p.position.z, c.z, 1e-4f) << c.t;
    }
}

}  // namespace
}  // namespace straddle
