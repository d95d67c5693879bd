// Opponent cars: start-up, the rise and lowering timelines at their zones, the repeat guards,
// the zone that takes cars away.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "car/DeElevateEnemyTyre_A22.h"
#include "car/DisableEnemyCar_A22.h"
#include "car/ElevateEnemyLeftTyre_A22.h"
#include "car/EnableEnemyElevator_A22.h"
#include "car/EnemyElevatedCar_A22.h"
#include "car/MoveTires_A22.h"
#include "car/SitDownEnemyCar_A22.h"
#include "car_fixture.h"
#include "car/CharterScript_A22.h"
#include "platform/physics.h"

namespace straddle {
namespace {

using testing::CarTest;

// The four cylinders stand in both lists, so each carries a spreading and a retracting component.
// The gears differ: they spread through opp.leftGear and opp.rightGear but retract through the
// separate parts opp.leftRetract and opp.rightRetract.
const std::vector<std::string> kSpread = {"opp.leftGear", "opp.rightGear", "opp.cylLR", "opp.cylLF", "opp.cylRF", "opp.cylRR"};
const std::vector<std::string> kRetract = {"opp.cylLR", "opp.cylLF", "opp.cylRF", "opp.cylRR", "opp.leftRetract",
                                           "opp.rightRetract"};
const std::vector<std::string> kTyres = {"opp.leftGearF", "opp.leftGearR", "opp.rightGearF", "opp.rightGearR"};

// One frame's state as six flags. The expected timelines fill it by position, so a field added or
// moved here shifts the meaning of every table below. The defaulted comparison lets a timeline
// store an entry only when some flag has changed.
struct Look {
    bool driving, raising, lowering, spreading, retracting, markShown;
    bool operator==(const Look&) const = default;
};

// Most tests hand a zone's collider straight to the controller instead of driving into it, so the
// frame in which a timeline starts is known exactly.
class Opponent : public CarTest {
protected:
    /// An opponent (hidden, as scenes hold it) on a long straight path, and zones off its path
    /// that the tests hand to it; `zones` may add zones on the path.
    void load(const std::string& zones = "", const std::string& opponentKeys = "") {
        // The three zones stand 50 to 70 m to the side while the car drives along +z, so it never
        // touches them by itself. The extra texts are spliced into the JSON as they are: `zones`
        // has to begin with a comma because it follows the last object.
        loadObjects(R"([
          {"id": "path", "name": "Path", "children": [{"id": "wp0", "name": "Waypoint", "position": [0, 0, 300]}]},
          {"id": "opp", "prefab": "opponent_car", "active": false)" + opponentKeys + R"(,
           "overrides": {"root": {"components": {"CharterScript_A22": {"pathsGiven": "#path"}}}}},
          {"id": "rise", "name": "Rise", "tag": "EnableEnemyElevator", "position": [50, 0, 0],
           "components": [{"type": "BoxCollider", "size": [4, 3, 1], "isTrigger": true}]},
          {"id": "lower", "name": "Lower", "tag": "DisableEnemyElevator", "position": [60, 0, 0],
           "components": [{"type": "BoxCollider", "size": [4, 3, 1], "isTrigger": true}]},
          {"id": "plain", "name": "Plain", "position": [70, 0, 0],
           "components": [{"type": "BoxCollider", "size": [4, 3, 1], "isTrigger": true}]})" + zones + "]");
    }
    EnableEnemyElevator_A22& controller() { return part<EnableEnemyElevator_A22>("opp"); }
    // Calls the handler directly, without physics, so its immediate effects can be read before
    // another frame runs.
    void enter(const std::string& zone) { controller().onTriggerEnter(part<BoxCollider>(zone)); }
    /// Shows the car and lets the start-up delay pass.
    void showAndStart() {
        // The first of the 61 frames runs the start-up; the other 60 are its one-second delay. On
        // return the car has just begun to drive.
        byId("opp").show();
        frames(61);
    }
    // Reads one flag for a whole group of parts. The first part gives the answer, and a part that
    // disagrees is recorded as a failure under its id without ending the test. The list must not
    // be empty, because front() is read unconditionally.
    template <class T> bool all(const std::vector<std::string>& ids) {
        bool first = part<T>(ids.front()).enabled();
        for (auto& i : ids) EXPECT_EQ(part<T>(i).enabled(), first) << i;
        return first;
    }
    Look look() {
        return {part<CharterScript_A22>("opp").enabled(), part<EnemyElevatedCar_A22>("opp.body").enabled(),
                part<SitDownEnemyCar_A22>("opp.body").enabled(), all<ElevateEnemyLeftTyre_A22>(kSpread),
                all<DeElevateEnemyTyre_A22>(kRetract), byId("opp.zoneMark").activeSelf()};
    }
    // Entry 0 is the state right after the zone's handler, before any frame. A later entry is
    // added only when the state differs from the last one stored, and its number counts the frames
    // since the zone was entered.
    std::vector<std::pair<int, Look>> timeline(const std::string& zone, int n) {
        enter(zone);
        std::vector<std::pair<int, Look>> out{{0, look()}};
        framesWith(n, [&](int k) {
            if (!(look() == out.back().second)) out.push_back({k, look()});
        });
        return out;
    }
    // The point is taken relative to the car, which is why heights measured before and after the
    // car has driven on can be compared.
    float bodyHeight() { return shapePoint("opp", "opp.body").y; }
    Vec3 at() { return byId("opp").transform().position(); }
};

TEST_F(Opponent, OneSecondAfterItIsFirstShownItDrivesWithSpinningWheelsAndAfter120SItIsGone) {
    load();
    frames(5);
    byId("opp").show();  // its start-up runs in the next frame: the second counts from there
    frames(60);
    EXPECT_FALSE(part<CharterScript_A22>("opp").enabled());
    // The wheels wait for the same delay as the driving: both are still off after 60 frames and
    // both are on after the 61st.
    for (auto& t : kTyres) EXPECT_FALSE(part<MoveTires_A22>(t).enabled()) << t;
    frames(1);
    EXPECT_TRUE(part<CharterScript_A22>("opp").enabled());
    for (auto& t : kTyres) EXPECT_TRUE(part<MoveTires_A22>(t).enabled()) << t;
    frames(2);
    EXPECT_GT(at().z, 0);
    // 60 + 1 + 2 = 63 frames have run since show(), so this call brings the count to 7200. The
    // start-up was frame 1, which puts the end of its 120 s in frame 7201, the single frame run
    // after the next check.
    frames(120 * 60 - 63);  // frame 120 s after the start-up's frame
    EXPECT_TRUE(byId("opp").activeSelf());
    frames(1);
    EXPECT_FALSE(byId("opp").activeSelf());
}

TEST_F(Opponent, HidingDropsTheStartUpAndShowingAgainDoesNotRestartIt) {
    load();
    byId("opp").show();
    frames(10);
    // Ten frames in, the delayed calls are still waiting. Hiding has to drop them all, and showing
    // the car again must not queue them anew, so two seconds later it is still parked.
    EXPECT_EQ(controller().pendingCount(), 3);
    byId("opp").hide();
    EXPECT_EQ(controller().pendingCount(), 0);
    byId("opp").show();
    seconds(2);
    EXPECT_EQ(controller().pendingCount(), 0);
    EXPECT_FALSE(part<CharterScript_A22>("opp").enabled());
}

// 1.5 s is frame 90, 1.75 s frame 105, 2.0 s frame 120; 1.64 s falls on frame 99 (0.14 s after
// frame 90 is nine frames away at 60 a second).
TEST_F(Opponent, RiseTimelineStopsTheCarOnlyForTheBodyPhase) {
    load();
    showAndStart();
    frames(5);
    float rest = bodyHeight();
    std::vector<Vec3> path;
    enter("rise");
    // Built by hand instead of through timeline(), because the car's position is needed for every
    // frame as well as the changes of state.
    std::vector<std::pair<int, Look>> got{{0, look()}};
    framesWith(150, [&](int k) {
        path.push_back(at());
        if (!(look() == got.back().second)) got.push_back({k, look()});
    });
    //             driving raise  lower  spread retract mark
    std::vector<std::pair<int, Look>> want = {
        {0, {false, true, false, false, false, true}},
        {90, {true, false, false, true, false, true}},
        {105, {true, false, false, false, false, true}},
        {120, {true, false, false, false, false, false}},
    };
    EXPECT_EQ(got, want);
    // path[k] holds the position after frame k + 1, so the loop covers frames 1 to 90. Driving is
    // switched back on in frame 90, yet the car has not moved by the end of that frame. Movement
    // is therefore checked between frames 91 and 92.
    for (int k = 0; k < 90; ++k) EXPECT_EQ(path[k].z, path[0].z) << "frame " << k + 1;
    EXPECT_GT(path[91].z, path[90].z);
    // A whole rise lifts the body by 1.5 m. The lowering tests rely on the same distance
    // downwards.
    EXPECT_NEAR(bodyHeight() - rest, 1.5f, 1e-3f);
    EXPECT_TRUE(controller().isElevated);
    EXPECT_FALSE(controller().isDisableElevated);
}

TEST_F(Opponent, LoweringTimelineKeepsTheCarDrivingAndReturnsItToItsShape) {
    load();
    showAndStart();
    // The moving parts, the body and two of the tyres are measured before the rise, so the final
    // comparison covers the rise and the lowering together, not the lowering alone.
    std::vector<std::string> parts = kSpread;
    parts.insert(parts.end(), {"opp.body", "opp.leftGearF", "opp.rightGearR"});
    std::vector<Vec3> before;
    for (auto& p : parts) before.push_back(shapePoint("opp", p));
    // The last step of the rise comes at frame 120, so 150 frames leave it finished before the
    // lowering begins.
    timeline("rise", 150);
    Vec3 last = at();
    enter("lower");
    std::vector<std::pair<int, Look>> got{{0, look()}};
    framesWith(120, [&](int k) {
        // `last` moves along with the car, so this demands progress in each single frame; one
        // halted frame would fail, even if the car caught up later.
        EXPECT_GT(at().z, last.z) << "frame " << k;
        last = at();
        if (!(look() == got.back().second)) got.push_back({k, look()});
    });
    std::vector<std::pair<int, Look>> want = {
        {0, {true, false, true, false, false, false}},
        {90, {true, false, false, false, true, false}},
        {99, {true, false, false, false, false, false}},
    };
    EXPECT_EQ(got, want);
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_LT(distance(shapePoint("opp", parts[i]), before[i]), 1e-3f) << parts[i];
}

TEST_F(Opponent, RepeatedZonesOfTheSameKindAndOtherTagsDoNothing) {
    load();
    showAndStart();
    enter("rise");
    // The number of waiting calls after the first zone is the baseline. A repeated zone that got
    // through would queue its steps a second time and raise it.
    int pending = controller().pendingCount();
    enter("rise");
    enter("plain");
    EXPECT_EQ(controller().pendingCount(), pending);
    // Past the 2.0 s at which the rise ends, so the lowering is tried on a finished rise.
    seconds(2.5);
    enter("lower");
    pending = controller().pendingCount();
    enter("lower");
    enter("plain");
    EXPECT_EQ(controller().pendingCount(), pending);
    // The two flags swap as soon as the lowering zone is entered, without waiting for its
    // timeline. They decide which kind of zone counts as a repeat.
    EXPECT_FALSE(controller().isElevated);
    EXPECT_TRUE(controller().isDisableElevated);
    seconds(2);
    enter("rise");  // lowered: a rise zone starts a rise again
    EXPECT_TRUE(controller().isElevated);
}

TEST_F(Opponent, ALoweringZoneMetDuringTheRiseAddsToItInsteadOfCancellingIt) {
    load();
    showAndStart();
    float rest = bodyHeight();
    enter("rise");
    frames(30);  // half a second into the body phase
    // The table counts from the lowering zone, 30 frames after the rise began, so the rise's steps
    // at 90, 105 and 120 appear at 60, 75 and 90. The lowering's own frame 90 coincides with the
    // rise's last step, which is why the mark goes out and the retraction starts in the same
    // entry.
    std::vector<std::pair<int, Look>> got = timeline("lower", 150);
    //             driving raise  lower  spread retract mark
    std::vector<std::pair<int, Look>> want = {
        {0, {false, true, true, false, false, true}},
        {60, {true, false, true, true, false, true}},    // the rise's body phase ends on its own time
        {75, {true, false, true, false, false, true}},
        {90, {true, false, false, false, true, false}},  // and the lowering's on its own
        {99, {true, false, false, false, false, false}},
    };
    EXPECT_EQ(got, want);
    // Both body phases ran whole, so the body is back where it started.
    EXPECT_NEAR(bodyHeight(), rest, 1e-3f);
}

TEST_F(Opponent, ALoweringZoneMetFirstLowersTheBodyFromItsRestingHeight) {
    load();
    showAndStart();
    float rest = bodyHeight();
    // No earlier rise is needed for a lowering zone to act, and the body is not held at its
    // resting height: it ends 1.5 m below it.
    enter("lower");
    seconds(2);
    EXPECT_NEAR(bodyHeight() - rest, -1.5f, 1e-3f);
    EXPECT_TRUE(part<CharterScript_A22>("opp").enabled());
}

TEST_F(Opponent, WithoutAZoneMarkTheRiseGoesOnQuietly) {
    load("", R"(, "overrides": {"root": {"components": {"CharterScript_A22": {"pathsGiven": "#path"},
                  "EnableEnemyElevator_A22": {"eneableEnemyElevator": null}}}})");
    showAndStart();
    // Drops the messages of loading and start-up, so the check below sees only what the rise
    // itself logs.
    LogSink::get().forget();
    timeline("rise", 150);
    EXPECT_FALSE(loggedSomething("EnableEnemyElevator_A22"));
    EXPECT_TRUE(part<CharterScript_A22>("opp").enabled());
}

TEST_F(Opponent, DrivingThroughARiseZoneOnItsPathStartsARise) {
    load(R"(, {"id": "onPath", "name": "OnPath", "tag": "EnableEnemyElevator", "position": [0, 0, 12],
               "components": [{"type": "BoxCollider", "size": [4, 3, 1.2], "center": [0, 1.5, 0], "isTrigger": true}]})");
    showAndStart();
    seconds(2.5);  // 6 m/s: the nose reaches the zone after about 1.7 s
    EXPECT_TRUE(controller().isElevated);
    // The zone is met after about 1.7 s, so at 2.5 s the rise is some 0.8 s old. That is still
    // inside its 1.5 s body phase, during which the car stands.
    EXPECT_FALSE(part<CharterScript_A22>("opp").enabled());
}

// ---- the zone that takes cars away ----

class TakeAwayZone : public CarTest {};

TEST_F(TakeAwayZone, HidesAnObjectTaggedCarAtOnceAndLeavesOthersAlone) {
    loadObjects(R"([
      {"id": "zone", "name": "Exit", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "DisableEnemyCar_A22"}]},
      {"id": "car", "name": "Passing", "tag": "car", "position": [20, 0, 0], "components": [{"type": "BoxCollider"}]},
      {"id": "other", "name": "Other", "tag": "Enemy", "position": [30, 0, 0], "components": [{"type": "BoxCollider"}]}])");
    frames(1);
    auto& zone = part<DisableEnemyCar_A22>("zone");
    // The handler is called by hand, as the objects stand 20 m and more from the zone. No frame
    // runs between a call and its check, so hiding has to happen within the call.
    zone.onTriggerEnter(part<BoxCollider>("other"));
    EXPECT_TRUE(byId("other").activeSelf());
    zone.onTriggerEnter(part<BoxCollider>("car"));
    EXPECT_FALSE(byId("car").activeSelf());
}

TEST_F(TakeAwayZone, APassingOpponentDrivingIntoItDisappears) {
    loadObjects(R"([
      {"id": "path", "name": "Path", "children": [{"id": "wp0", "name": "Waypoint", "position": [0, 0, 300]}]},
      {"id": "opp", "prefab": "opponent_car", "tag": "car",
       "overrides": {"root": {"components": {"CharterScript_A22": {"pathsGiven": "#path"}}}}},
      {"id": "zone", "name": "Exit", "position": [0, 0, 14], "components": [
        {"type": "BoxCollider", "size": [6, 4, 4], "center": [0, 2, 0], "isTrigger": true}, {"type": "DisableEnemyCar_A22"}]}])");
    // Here the car is shown from the start and drives after about one second. At 2 s it has
    // covered some 6 m, short of the zone's near face at z = 12; by 3.5 s it has covered about 15
    // m and must have met it.
    seconds(2);
    EXPECT_TRUE(byId("opp").activeSelf());
    seconds(1.5);
    EXPECT_FALSE(byId("opp").activeSelf());
}

}  // namespace
}  // namespace straddle
