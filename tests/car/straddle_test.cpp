// The elevating car prefab on the real simulation: raised, it passes over a parked car without
// touching it; lowered, it strikes it; a stand-up and sit-down leave it in its starting shape.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "car_fixture.h"
#include "objectives/HitParkingCar_A22.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace straddle {

/// Counts collision and trigger contacts with parked cars, as the strike counter would see them.
class ParkedCarContacts : public Component {
    // Solid hits and trigger overlaps are counted apart, so a test can demand zero of each or
    // accept either kind.
    STRADDLE_COMPONENT(ParkedCarContacts)
    int collisions = 0, triggers = 0;
    void onCollisionEnter(const Collision& c) override {
        if (c.other->tag() == "parkingCar") ++collisions;
    }
    void onTriggerEnter(Collider& other) override {
        if (other.gameObject().tag() == "parkingCar") ++triggers;
    }
};

// Registration lets the scene JSON below add this type by name. The empty body exposes no fields,
// which is why the override passes {}.
STRADDLE_REGISTER(ParkedCarContacts) {}

namespace {

using testing::CarTest;

class Straddle : public CarTest {
protected:
    void SetUp() override {
        // These are statics and outlive a test, so a strike left from an earlier test would spoil
        // the exact counts checked below.
        HitParkingCar_A22::counter = 0;
        HitParkingCar_A22::lastHittedcar.clear();
        // The parked car stands at z 15 on the same x as the car, so a straight drive from 0 to 25
        // has to pass through its place.
        loadObjects(R"([
          {"id": "ground", "name": "Ground", "components": [{"type": "MeshCollider", "mesh": "plane", "size": [400, 1, 400]}]},
          {"id": "car", "prefab": "elevating_car", "position": [0, 0.1, 0],
           "overrides": {"root": {"components": {"ParkedCarContacts": {}}}}},
          {"id": "parked", "prefab": "parked_car", "position": [0, 0, 15]}])");
        seconds(1);  // settle on the wheels
    }
    VehicleController& car() { return part<VehicleController>("car"); }
    ParkedCarContacts& contacts() { return part<ParkedCarContacts>("car"); }
    Transform& pose() { return byId("car").transform(); }
    void click(const std::string& button) { part<Button>("car." + button).click(); }
    // Holds the throttle until the car reaches z or 900 frames have run, then brakes to rest. The
    // frame limit ends the loop for a car that gets stuck, without reporting it, so a caller that
    // needs the distance checks the position itself.
    void driveTo(float z) {
        car().throttleInput = 0.4f;
        for (int i = 0; i < 60 * 15 && pose().position().z < z; ++i) frames(1);
        car().throttleInput = 0;
        car().brakeInput = 1;
        seconds(3);
        car().brakeInput = 0;
    }
    std::map<std::string, Vec3> shape() {
        std::map<std::string, Vec3> out;
        // The prefix test keeps the parts of the car instance and leaves out its root, the ground
        // and the parked car.
        for (auto& o : rt_.scene()->objects())
            if (o->id().rfind("car.", 0) == 0) out[o->id()] = shapePoint("car", o->id());
        return out;
    }
};

TEST_F(Straddle, AfterAStandUpTheRaisedCarDrivesOverAParkedCarWithoutAContact) {
    ASSERT_EQ(car().wheelsOnGround(), 4);
    click("standUp");
    seconds(3.1);
    EXPECT_EQ(car().wheelsOnGround(), 4);
    driveTo(25);
    // Without this check a car that stopped short of z 15 would pass with zero contacts; the next
    // one rules out a swerve around the parked car.
    EXPECT_GT(pose().position().z, 25);
    EXPECT_NEAR(pose().position().x, 0, 0.5f);
    EXPECT_EQ(contacts().collisions, 0);
    EXPECT_EQ(contacts().triggers, 0);
    EXPECT_EQ(HitParkingCar_A22::counter, 0);
}

TEST_F(Straddle, ALoweredCarStrikesTheSameParkedCar) {
    driveTo(25);
    EXPECT_GE(contacts().collisions + contacts().triggers, 1);
    // However many contacts the drive produces, the same parked car counts once.
    EXPECT_EQ(HitParkingCar_A22::counter, 1);
}

TEST_F(Straddle, AfterStraddlingAndSittingDownTheCarIsBackInItsStartingShape) {
    auto before = shape();
    click("standUp");
    seconds(3.1);
    driveTo(25);
    click("sitDown");
    seconds(3.1);
    EXPECT_EQ(car().wheelsOnGround(), 4);
    for (auto& [id, p] : shape()) EXPECT_LT(distance(p, before[id]), 1e-3f) << id;
}

}  // namespace
}  // namespace straddle
