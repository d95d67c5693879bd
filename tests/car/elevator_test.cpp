// The player car's stand-up and sit-down choreography, step by step, on the elevating car prefab.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "car/ElevatorScript_A22.h"
#include "car/LeftTyreScript_A22.h"
#include "car/LerpTwo_A22.h"
#include "car/RightTyreScript_A22.h"
#include "car/SitDownLerp_A22.h"
#include "car/SitDownRightTyres_A22.h"
#include "car/SitDownleftTyres_A22.h"
#include "car_fixture.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace straddle {
namespace {

using testing::CarTest;
using testing::parkedInstance;

const std::vector<std::string> kLeftSide = {"leftTyres", "leftFront", "leftRear", "wheelFL", "wheelRL"};
const std::vector<std::string> kRightSide = {"rightTyres", "rightFront", "rightRear", "wheelFR", "wheelRR"};
const std::vector<std::string> kCylinders = {"cylLF", "cylLR", "cylRF", "cylRR"};

/// What a player can see of the choreography, and which movers run.
struct Look {
    bool standUp, sitDown, cylinders, solid, raising, lowering, spreading, retracting;
    bool operator==(const Look&) const = default;
};

class Elevator : public CarTest {
protected:
    void SetUp() override { loadObjects("[" + parkedInstance("car", "elevating_car") + "]"); }

    std::string id(const std::string& local) const { return car_ + "." + local; }
    /// The same flag on every member of a group, or a test failure.
    template <class F> bool all(const std::vector<std::string>& parts, F&& flag) {
        bool first = flag(parts.front());
        for (auto& p : parts) EXPECT_EQ(flag(p), first) << p << " differs from its group";
        return first;
    }
    Look look() {
        auto enabledOn = [&](auto* c) { return c->enabled(); };
        bool spreading = all(kLeftSide, [&](auto& p) { return enabledOn(&part<LeftTyreScript_A22>(id(p))); }) &&
                         all(kRightSide, [&](auto& p) { return enabledOn(&part<RightTyreScript_A22>(id(p))); });
        bool retracting = all(kLeftSide, [&](auto& p) { return enabledOn(&part<SitDownleftTyres_A22>(id(p))); }) &&
                          all(kRightSide, [&](auto& p) { return enabledOn(&part<SitDownRightTyres_A22>(id(p))); });
        return {byId(id("standUp")).activeSelf(),
                byId(id("sitDown")).activeSelf(),
                all(kCylinders, [&](auto& c) { return byId(id(c)).activeSelf(); }),
                all(kCylinders, [&](auto& c) { return !part<CapsuleCollider>(id(c)).trigger(); }),
                part<LerpTwo_A22>(id("body")).enabled(),
                part<SitDownLerp_A22>(id("body")).enabled(),
                spreading,
                retracting};
    }
    void click(const std::string& button) { part<Button>(id(button)).click(); }

    /// Frames after the click at which the look changed, with the look from then on.
    std::vector<std::pair<int, Look>> timeline(const std::string& button, int n) {
        click(button);
        std::vector<std::pair<int, Look>> out{{0, look()}};
        framesWith(n, [&](int k) {
            Look now = look();
            if (!(now == out.back().second)) out.push_back({k, now});
        });
        return out;
    }
    float bodyHeight() { return shapePoint(car_, id("body")).y; }

    std::string car_ = "car";
};

TEST_F(Elevator, StartsGroundedWithOnlyTheStandUpButton) {
    frames(1);
    EXPECT_EQ(look(), (Look{true, false, false, false, false, false, false, false}));
}

TEST_F(Elevator, SetUpSwitchesOffMoversTheSceneLeftRunning) {
    for (auto& p : kLeftSide) part<LeftTyreScript_A22>(id(p)).enable();
    part<SitDownleftTyres_A22>(id("wheelFL")).enable();
    part<LerpTwo_A22>(id("body")).enable();
    frames(1);
    EXPECT_EQ(look(), (Look{true, false, false, false, false, false, false, false}));
    EXPECT_FLOAT_EQ(bodyHeight(), 0);
}

// Frames at 60 a second: 1.4 s is frame 84, 1.95 s frame 117, 3.0 s frame 180.
TEST_F(Elevator, StandUpTimeline) {
    frames(1);
    auto got = timeline("standUp", 240);
    //                             standUp sitDown cyl   solid  raise  lower  spread retract
    std::vector<std::pair<int, Look>> want = {
        {0, {false, false, true, false, true, false, false, false}},    // body rises, cylinders out
        {84, {false, false, true, true, false, false, true, false}},    // sides spread, colliders solid
        {117, {false, false, true, true, false, false, false, false}},  // sides stop
        {180, {false, true, true, true, false, false, false, false}},   // sit-down offered
    };
    EXPECT_EQ(got, want);
}

TEST_F(Elevator, SitDownTimelineAndTheNextStandUpTurnsCollidersSolidOnlyAtTheEndOfTheRise) {
    frames(1);
    timeline("standUp", 200);
    auto down = timeline("sitDown", 240);
    std::vector<std::pair<int, Look>> wantDown = {
        {0, {false, false, true, false, false, true, false, false}},     // trigger-only, body lowers
        {84, {false, false, true, false, false, false, false, true}},    // sides come in
        {117, {false, false, false, false, false, false, false, false}}, // sides stop, cylinders hidden
        {180, {true, false, false, false, false, false, false, false}},  // stand-up offered
    };
    EXPECT_EQ(down, wantDown);
    auto up = timeline("standUp", 90);
    EXPECT_EQ(up[0], (std::pair<int, Look>{0, {false, false, true, false, true, false, false, false}}));
    EXPECT_EQ(up[1].first, 84);
    EXPECT_TRUE(up[1].second.solid);
}

TEST_F(Elevator, AHiddenButtonCannotBeClicked) {
    frames(1);
    click("sitDown");  // hidden at the start
    frames(10);
    EXPECT_EQ(look(), (Look{true, false, false, false, false, false, false, false}));
}

TEST_F(Elevator, StandUpRaisesTheBodyToStraddleAndSpreadsTheWheels) {
    frames(1);
    click("standUp");
    seconds(3.0);
    float rise = bodyHeight();
    EXPECT_GT(rise, 1.3f);
    EXPECT_LT(rise, 1.8f);
    // The chassis box clears a parked car with room to spare.
    auto& chassis = part<BoxCollider>(id("body"));
    float bottom = rise + chassis.center.y - chassis.size.y / 2;
    EXPECT_GT(bottom, 1.8f);
    // Inner faces of the wheels at least 2.4 m apart; the wheels themselves stayed on the ground.
    float width = part<Wheel>(id("wheelFL")).width;
    for (auto [l, r] : {std::pair{"wheelFL", "wheelFR"}, std::pair{"wheelRL", "wheelRR"}}) {
        Vec3 left = shapePoint(car_, id(l)), right = shapePoint(car_, id(r));
        EXPECT_GE(right.x - left.x - width, 2.4f) << l;
        EXPECT_FLOAT_EQ(left.y, 0.34f);
    }
    // The solid cylinders stand outside a parked car's 1.8 m and reach down to the hubs.
    for (auto& c : kCylinders) {
        auto& capsule = part<CapsuleCollider>(id(c));
        Vec3 axis = shapePoint(car_, id(c));
        EXPECT_GT(std::abs(axis.x) - capsule.radius, 0.9f + 0.15f) << c;
        EXPECT_LT(axis.y + capsule.center.y - capsule.height / 2, 0.5f) << c;
    }
}

TEST_F(Elevator, AFullStandUpAndSitDownLeavesTheCarInItsStartingShape) {
    frames(1);
    std::map<std::string, Vec3> before;
    for (auto& o : rt_.scene()->objects()) before[o->id()] = shapePoint(car_, o->id());
    click("standUp");
    seconds(3.0);
    click("sitDown");
    seconds(3.0);
    for (auto& [objectId, p] : before)
        EXPECT_LT(distance(shapePoint(car_, objectId), p), 1e-3f) << objectId;
    EXPECT_EQ(look(), (Look{true, false, false, false, false, false, false, false}));
}

TEST_F(Elevator, APauseDuringTheRiseEndsAtTheSameHeightWithTheSameRemainingTimeline) {
    // Car a stands up undisturbed; car b is paused for 200 frames after 30 frames of rising.
    loadObjects("[" + parkedInstance("a", "elevating_car") + "," + parkedInstance("b", "elevating_car", 10) + "]");
    frames(1);
    car_ = "a";
    auto plain = timeline("standUp", 240);
    float plainHeight = bodyHeight();

    car_ = "b";
    click("standUp");
    frames(30);
    float atPause = bodyHeight();
    rt_.setTimeScale(0);
    frames(200);
    EXPECT_FLOAT_EQ(bodyHeight(), atPause);
    EXPECT_EQ(look(), plain[0].second);
    rt_.setTimeScale(1);
    std::vector<std::pair<int, Look>> resumed{{0, plain[0].second}};
    framesWith(210, [&](int k) {
        Look now = look();
        if (!(now == resumed.back().second)) resumed.push_back({k + 30, now});
    });
    EXPECT_EQ(resumed, plain);
    EXPECT_FLOAT_EQ(bodyHeight(), plainHeight);
}

class ElevatorWithoutAPart : public CarTest {};

TEST_F(ElevatorWithoutAPart, AMissingCylinderStopsTheStandUpWhereItFailsAndSaysWhich) {
    loadObjects(R"([{"id": "car", "prefab": "elevating_car",
        "overrides": {"root": {"components": {"RigidBody": {"isKinematic": true},
                                              "ElevatorScript_A22": {"CylinderRightRear": null}}}}}])");
    frames(1);
    EXPECT_TRUE(loggedSomething("missing CylinderRightRear"));  // the set-up stopped there too
    LogSink::get().forget();
    part<Button>("car.standUp").click();
    frames(1);
    EXPECT_TRUE(loggedSomething("missing CylinderRightRear"));
    EXPECT_FALSE(part<LerpTwo_A22>("car.body").enabled());  // never reached
    EXPECT_TRUE(byId("car.standUp").activeSelf());
    EXPECT_TRUE(byId("car.cylLF").activeSelf());  // the steps before the failing one were done
}

}  // namespace
}  // namespace straddle
