// The path follower: its loop over the waypoints, the halt before "pasted__polySurface1", the
// single-waypoint case.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "car_fixture.h"
#include "car/CharterScript_A22.h"

namespace straddle {
namespace {

using testing::CarTest;

// The follower is driven without a car around it. At 6 m/s and 60 frames a second it covers 0.1 m
// a frame, the figure behind the distances and frame counts in these tests.
class PathFollower : public CarTest {
protected:
    /// A follower at `start` facing `yaw`, and a path of waypoints; `extra` adds objects.
    void load(const std::vector<Vec3>& waypoints, Vec3 start = {}, float yaw = 0, const std::string& extra = "",
              const std::string& fields = "") {
        // Each waypoint becomes a child of the path, in the order given, and that order is the one
        // in which they are visited.
        std::string wps;
        for (size_t i = 0; i < waypoints.size(); ++i) {
            const Vec3& p = waypoints[i];
            wps += (i ? "," : "") + std::string(R"({"id": "wp)") + std::to_string(i) + R"(", "name": "Waypoint", "position": [)" +
                   std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]}";
        }
        // `fields` is spliced in after the component's last field and `extra` after the follower
        // object, so each has to begin with a comma when it is not empty.
        loadObjects(R"([{"id": "path", "name": "Path", "children": [)" + wps + R"(]},
          {"id": "f", "name": "Follower", "position": [)" + std::to_string(start.x) + "," + std::to_string(start.y) +
                    "," + std::to_string(start.z) + R"(], "rotation": [0, )" + std::to_string(yaw) + R"(, 0],
           "components": [{"type": "CharterScript_A22", "speed": 6, "pathsGiven": "#path",
                           "frontoffSets": [0, 0.8, 0])" + fields + "}]}" + extra + "]");
    }
    CharterScript_A22& follower() { return part<CharterScript_A22>("f"); }
    Transform& pose() { return byId("f").transform(); }
};

TEST_F(PathFollower, VisitsTheWaypointsInOrderRestsOneFrameAtTheLastAndLoops) {
    load({{0, 0, 10}, {10, 0, 10}, {10, 0, 0}});
    std::vector<std::pair<int, bool>> states{{0, false}};
    std::vector<Vec3> at;
    // Two rounds measure about 10 + 10 + 10 + 14.1 + 10 + 10 = 64 m, and 12 s at 6 m/s allow 72 m,
    // enough to see the second return to the first waypoint.
    framesWith(60 * 12, [&](int) {
        at.push_back(pose().position());
        std::pair<int, bool> now{follower().counter, follower().isComplete};
        if (now != states.back()) {
            states.push_back(now);
            if (now.second) {
                // The tolerance is one frame's travel, so completion has to be reported at the
                // last waypoint and not on the way to it.
                EXPECT_LT(distance(pose().position(), {10, 0, 0}), 0.1f);
            }
        }
    });
    // 0 -> 1 -> 2, complete, back to 0 (heading for the first again), and round once more.
    std::vector<std::pair<int, bool>> want = {{0, false}, {1, false}, {2, false}, {2, true}, {0, false},
                                              {1, false}, {2, false}, {2, true},  {0, false}};
    // This has to stop the test before resize(): a list that is too short would be padded with {0,
    // false}, which equals the last wanted entry and could hide a missing step. Entries beyond the
    // wanted ones are cut off, as the loop simply goes on.
    ASSERT_GE(states.size(), want.size());
    states.resize(want.size());
    EXPECT_EQ(states, want);
}

TEST_F(PathFollower, MovesAtItsSpeedAndFacesTheWaypointHorizontally) {
    // The follower starts turned 90 degrees away from a waypoint that lies 3 m higher. It has to
    // turn towards it without pitching up, and the 6 m are measured in space, so any climb counts
    // towards them.
    load({{0, 3, 30}}, {0, 0, 0}, 90);
    frames(60);
    EXPECT_NEAR(distance(pose().position(), {0, 0, 0}), 6, 1e-3f);
    EXPECT_NEAR(pose().forward().z, 1, 0.01f);  // looks at the waypoint's x and z at its own height
    EXPECT_NEAR(pose().forward().y, 0, 1e-4f);
}

TEST_F(PathFollower, StandsStillWhileTheObstacleIsAheadAndResumesTowardsTheSameWaypoint) {
    // Facing +x, where the obstacle stands 3 m away; the waypoint lies along +z.
    load({{0, 0, 10}, {0, 0, 20}}, {0, 0, 0}, 90, R"(,
        {"id": "ob", "name": "pasted__polySurface1", "position": [3, 0.8, 0],
         "components": [{"type": "BoxCollider", "size": [1, 2, 2]}]})");
    frames(30);
    // Compared exactly, since a halted follower does not move at all. It must not turn either:
    // facing the waypoint would take the obstacle out of its view and end the halt.
    EXPECT_EQ(pose().position(), (Vec3{0, 0, 0}));
    EXPECT_NEAR(pose().forward().x, 1, 1e-4f);
    EXPECT_TRUE(follower().hit.object || follower().hit.collider);
    byId("ob").hide();
    // One frame is enough to notice that the way is free, turn and move. The counter is still 0,
    // so the halt did not use up the waypoint.
    frames(1);
    EXPECT_EQ(follower().counter, 0);
    EXPECT_NEAR(pose().forward().z, 1, 1e-4f);
    EXPECT_GT(pose().position().z, 0);
}

TEST_F(PathFollower, OtherObjectsAheadAndObstaclesBeyondSixMetresDoNotHaltIt) {
    load({{20, 0, 0}}, {0, 0, 0}, 90, R"(,
        {"id": "wall", "name": "Wall", "position": [3, 0.8, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 2]}]},
        {"id": "ob", "name": "pasted__polySurface1", "position": [14, 0.8, 8],
         "components": [{"type": "BoxCollider", "size": [1, 2, 2]}]})");
    frames(10);
    // Ten frames at 0.1 m make 1 m when nothing halts it. The wall stands in the same place as the
    // obstacle in the test before, so only its name makes the difference.
    EXPECT_GT(pose().position().x, 0.9f);
}

TEST_F(PathFollower, WithASingleWaypointItArrivesThenFlipsCompleteEachFrameWithoutMoving) {
    load({{0, 0, 1}});
    // The waypoint is reached after about ten frames, so the flag has already been flipping for a
    // while when it is sampled.
    frames(20);
    Vec3 there = pose().position();
    EXPECT_LT(distance(there, {0, 0, 1}), 1e-4f);
    std::vector<bool> flags;
    framesWith(4, [&](int) {
        flags.push_back(follower().isComplete);
        EXPECT_EQ(follower().counter, 0);
        EXPECT_EQ(pose().position(), there);
    });
    // Which value comes first depends on how many frames have passed since arrival, so the samples
    // are compared with each other and not with fixed values.
    EXPECT_NE(flags[0], flags[1]);
    EXPECT_EQ(flags[0], flags[2]);
    EXPECT_EQ(flags[1], flags[3]);
}

TEST_F(PathFollower, TheEditorStopFlagHoldsItAndDisablingFreezesItsProgress) {
    load({{0, 0, 10}, {0, 0, 20}}, {}, 0, "", R"(, "isCollideWithPoliceCar": true)");
    frames(30);
    EXPECT_EQ(pose().position(), (Vec3{0, 0, 0}));
    follower().isCollideWithPoliceCar = false;
    // 120 frames make 12 m, which takes it past the waypoint at z = 10 and on towards the second.
    frames(120);  // past the first waypoint
    EXPECT_EQ(follower().counter, 1);
    follower().disable();
    Vec3 held = pose().position();
    frames(60);
    EXPECT_EQ(pose().position(), held);
    follower().enable();
    frames(1);
    // Enabling goes on from the stored counter; a restart would show 0 here and send the follower
    // back.
    EXPECT_EQ(follower().counter, 1);
    EXPECT_GT(pose().position().z, held.z);
}

TEST_F(PathFollower, APathWithoutWaypointsIsReportedAndNothingMoves) {
    loadObjects(R"([{"id": "path", "name": "Path"},
      {"id": "f", "name": "Follower", "components": [{"type": "CharterScript_A22", "speed": 6, "pathsGiven": "#path"}]}])");
    frames(3);
    // An empty path is reported in the log and tolerated: the frames run on and the follower stays
    // where it was put.
    EXPECT_TRUE(loggedSomething("pathsGiven has no waypoints"));
    EXPECT_EQ(pose().position(), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace straddle
