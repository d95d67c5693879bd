// The vehicle kit on the real simulation: driving, braking, steering, reset, straddling, ships.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

#include "engine/vehicle/vehicle_native.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/vehicle.h"
#include "support/runtime_fixture.h"

namespace straddle {

/// Counts collision contacts with objects of one tag.
class TagContacts : public Component {
    STRADDLE_COMPONENT(TagContacts)
    std::string tag = "parkingCar";
    int enters = 0;
    // Called with the other party of a contact, so the count grows by one for each new contact
    // whose other object has the wanted tag. Ground and wall contacts pass through here too and
    // are dropped by the tag test.
    void onCollisionEnter(const Collision& c) override {
        if (c.other->tag() == tag) ++enters;
    }
};

// Scene files can set the tag; without one, as in carJson, it stays "parkingCar". The counter
// isn't registered, so tests read it straight from the component.
STRADDLE_REGISTER(TagContacts) { type.field("tag", &TagContacts::tag); }

namespace {

using testing::RuntimeTest;

const char* kGround =
    R"({"id": "ground", "name": "Ground", "components": [{"type": "MeshCollider", "mesh": "plane", "size": [400, 1, 400]}]})";

/// A player-sized car: origin on the ground, body box on a child, four wheels with visuals.
std::string carJson(const std::string& id, Vec3 at, const std::string& extra = "", const std::string& controller = "") {
    // The id doubles as the name of the root object. Child ids carry it as a prefix so that two
    // cars can share a scene, but child names such as "FL" are the same in every car, so looking a
    // part up by name suits scenes with one car.
    std::ostringstream s;
    // Both optional texts are pasted into the JSON as they are and must begin with a comma: extra
    // adds whole components after TagContacts, controller adds fields inside the VehicleController
    // object. The body box spans y 0.5 to 1.3 (centre 0.9, height 0.8). The wheels are listed as
    // FL, RL, FR, RR, and the tests rely on that order when they ask the native vehicle for wheel
    // 0 or 2.
    s << R"({"id": ")" << id << R"(", "name": ")" << id << R"(", "position": [)" << at.x << ", " << at.y << ", " << at.z
      << R"(], "components": [{"type": "RigidBody", "centerOfMass": [0, 0.4, 0]}, {"type": "VehicleController")" << controller << R"(},
          {"type": "TagContacts"})"
      << extra << R"(],
      "children": [
        {"id": ")" << id << R"(_body", "name": "Body", "position": [0, 0.9, 0], "components": [{"type": "BoxCollider", "size": [1.8, 0.8, 4.2]}]},
        {"id": ")" << id << R"(_left", "name": "LeftGear", "children": [
          {"id": ")" << id << R"(_fl", "name": "FL", "position": [-0.8, 0.35, 1.3], "components": [{"type": "Wheel", "steer": true}],
           "children": [{"id": ")" << id << R"(_flv", "name": "FLVisual"}]},
          {"id": ")" << id << R"(_rl", "name": "RL", "position": [-0.8, 0.35, -1.3], "components": [{"type": "Wheel", "handbrake": true}]}]},
        {"id": ")" << id << R"(_right", "name": "RightGear", "children": [
          {"id": ")" << id << R"(_fr", "name": "FR", "position": [0.8, 0.35, 1.3], "components": [{"type": "Wheel", "steer": true}]},
          {"id": ")" << id << R"(_rr", "name": "RR", "position": [0.8, 0.35, -1.3], "components": [{"type": "Wheel", "handbrake": true}]}]}]})";
    return s.str();
}

// Starts every test with one car standing on the ground near the origin and facing +z, with +x to
// its right. The expected signs of position and heading in the tests follow from that.
class Driving : public RuntimeTest {
protected:
    void SetUp() override {
        loadObjects(std::string("[") + kGround + "," + carJson("car", {0, 0.1f, 0}) + "]");
        seconds(1);  // settle on the wheels
    }
    VehicleController& car() { return component<VehicleController>("car"); }
    Transform& pose() { return object("car").transform(); }
    // Sets the three inputs and then runs the simulation for s seconds. The inputs keep their
    // values after the return, so whatever the test runs next still has the same pedals and
    // steering until it changes them.
    void drive(float throttle, float steer, float brake, double s) {
        car().throttleInput = throttle;
        car().steerInput = steer;
        car().brakeInput = brake;
        seconds(s);
    }
};

TEST_F(Driving, SettlesOnFourWheelsWithCarTuning) {
    EXPECT_EQ(car().wheelsOnGround(), 4);
    // The scene gives the body no mass, so 1200 comes from the tuning of the default "car" kind.
    EXPECT_FLOAT_EQ(object("car").getComponent<RigidBody>()->mass(), 1200);
    EXPECT_NEAR(car().speed(), 0, 0.05f);
    Vec3 at = pose().position();
    seconds(3);  // no creep at rest
    EXPECT_LT(distance(pose().position(), at), 0.02f);
}

TEST_F(Driving, FullThrottlePassesThirtyKmhWithinFiveSecondsAndBrakeStops) {
    drive(1, 0, 0, 5);
    // Speed is in metres per second, and the factor 3.6 turns it into km/h: 30 km/h is about 8.3
    // m/s.
    EXPECT_GT(car().speed() * 3.6f, 30);
    EXPECT_GT(pose().position().z, 10);
    EXPECT_NEAR(pose().position().x, 0, 0.2f);
    drive(0, 0, 1, 4);
    EXPECT_LT(std::abs(car().speed()), 0.1f);
    // The brake is still fully on during these two seconds, so this checks that a held brake keeps
    // the car in place and doesn't push it backwards once it has stopped.
    Vec3 stopped = pose().position();
    seconds(2);
    EXPECT_LT(distance(pose().position(), stopped), 0.05f);
}

TEST_F(Driving, ReverseGivesNegativeSpeed) {
    drive(-1, 0, 0, 3);
    // From rest, negative throttle drives backwards. Speed is signed along the car's own forward
    // axis, and the gear reads -1 to match.
    EXPECT_LT(car().speed(), -1);
    EXPECT_LT(pose().position().z, -1);
    EXPECT_EQ(car().gear(), -1);
}

TEST_F(Driving, PositiveSteeringTurnsRight) {
    drive(0.6f, 1, 0, 3);
    // The car starts with forward x at 0, so 0.3 means that the nose has turned about 17 degrees
    // to the right.
    EXPECT_GT(pose().forward().x, 0.3f);
    EXPECT_GT(pose().position().x, 1);
    // and the other way: within the same 6 s the nose comes round past straight ahead to the
    // left (where it ends after 6 s depends on how far the lock eases off with speed)
    car().steerInput = -1;
    // The throttle stays at 0.6 from the drive call above. The smallest forward x is kept over all
    // 360 frames because the car may turn on past the left and come round again before the loop
    // ends.
    float leftmost = pose().forward().x;
    for (int i = 0; i < 6 * 60; ++i) {
        frames(1);
        leftmost = std::min(leftmost, pose().forward().x);
    }
    EXPECT_LT(leftmost, 0);
}

TEST_F(Driving, WheelVisualsSpinAndSteerWhileTheWheelStaysPut) {
    GameObject& wheel = object("FL");
    Vec3 local = wheel.transform().localPosition();
    drive(0.5f, 0.5f, 0, 1);
    auto& w = *wheel.getComponent<Wheel>();
    EXPECT_NEAR(w.steerDegrees, 17.5f, 0.01f);
    EXPECT_TRUE(w.grounded);
    float spin = w.spinDegrees;
    frames(1);
    EXPECT_NE(w.spinDegrees, spin);
    // Compared exactly: the wheel object is where the ray is mounted, so steering and spin must
    // show on its visual child and leave the wheel's own local position alone.
    EXPECT_EQ(wheel.transform().localPosition(), local);
    // Spin about the axle moves the visual's forward within the plane square to the car's right
    // axis, so spin alone would leave the dot product at 0. A value away from 0 therefore proves
    // steering. The limit is low because spin can tip forward towards the vertical and shrink its
    // sideways part.
    Vec3 visualForward = object("FLVisual").transform().forward();
    Vec3 carRight = pose().right();
    EXPECT_GT(std::abs(dot(visualForward, carRight)), 0.05f);  // turned away from the car's axes
}

TEST_F(Driving, ResetRightsACarOnItsSideOrRoof) {
    struct Case { const char* name; float roll; double settle; };
    for (const Case& c : {Case{"side", 90, 0.1}, Case{"roof", 180, 2.0}}) {
        SCOPED_TRACE(c.name);
        auto& body = *object("car").getComponent<RigidBody>();
        // The yaw of 90 degrees points the car along the world x axis, which is why the heading
        // check further down looks at forward x. The roof case starts from wherever the side case
        // left the same car, and the teleport makes that irrelevant.
        body.teleport({3, 1.0f, 4}, Quat::euler(0, 90, c.roll));
        seconds(c.settle);
        // Makes sure the car is still tipped over when the reset is called; had it rolled back by
        // itself, the checks below would prove nothing about the reset.
        ASSERT_LT(pose().up().y, 0.3f);
        car().resetVehicle();
        // Read before any frame runs, so the reset itself must clear the velocity at once.
        EXPECT_LT(body.velocity().length(), 1e-4f);
        seconds(2);
        EXPECT_GT(pose().up().y, 0.99f);
        EXPECT_EQ(car().wheelsOnGround(), 4);
        EXPECT_NEAR(pose().position().x, 3, 0.5f);
        EXPECT_NEAR(pose().position().z, 4, 0.5f);
        // The absolute value accepts either direction along the line, since a car on its roof may
        // be set down facing the other way.
        EXPECT_GT(std::abs(pose().forward().x), 0.9f);  // keeps its heading's line
        EXPECT_LT(std::abs(car().speed()), 0.05f);
    }
}

TEST_F(Driving, WideningTheTrackMovesTheWheelContactPoints) {
    auto* native = car().native();
    ASSERT_NE(native, nullptr);
    ASSERT_NE(native->vehicle, nullptr);
    // The contact point is in world space, but the car stands at x 0 facing +z, so world x equals
    // the sideways distance from its centre line. The lambda goes through native on each call and
    // keeps no pointer to the vehicle or its wheel data.
    auto contactX = [&](int i) { return native->vehicle->getWheelInfo(i).m_raycastInfo.m_contactPointWS.x(); };
    EXPECT_NEAR(contactX(0), -0.8f, 0.05f);
    // The whole group moves, and both wheels in it: -0.8 - 0.8 gives -1.6 on the left and 0.8 +
    // 0.8 gives 1.6 on the right. Wheel 2 below is FR, the first wheel of the right gear.
    object("LeftGear").transform().translateLocal({-0.8f, 0, 0});
    object("RightGear").transform().translateLocal({0.8f, 0, 0});
    frames(2);
    EXPECT_NEAR(contactX(0), -1.6f, 0.05f);
    EXPECT_NEAR(contactX(2), 1.6f, 0.05f);
    EXPECT_EQ(car().wheelsOnGround(), 4);
}

TEST_F(Driving, AHiddenWheelLeavesTheVehicle) {
    object("FL").hide();
    frames(2);
    EXPECT_EQ(car().native()->vehicle->getNumWheels(), 3);
    object("FL").show();
    frames(2);
    EXPECT_EQ(car().native()->vehicle->getNumWheels(), 4);
}

// Each case makes one change, runs a single frame and counts the native wheels, then undoes the
// change and expects four again after one more frame. A change that took two frames to arrive
// would fail here.
TEST_F(Driving, ChangesUnderTheCarReachTheWheelsAtTheNextStep) {
    struct Case {
        const char* what;
        std::function<void()> change, undo;
        int wheels;
    };
    // Filled in by one case's change and read by its undo, so both capture it by reference. It has
    // to be declared before the table for that.
    GameObject* spare = nullptr;
    const Case cases[] = {
        {"a wheel hidden", [this] { object("FL").hide(); }, [this] { object("FL").show(); }, 3},
        {"a gear hidden", [this] { object("LeftGear").hide(); },
         [this] { object("LeftGear").show(); }, 2},
        {"a wheel disabled", [this] { object("RR").getComponent<Wheel>()->disable(); },
         [this] { object("RR").getComponent<Wheel>()->enable(); }, 3},
        {"a wheel moved off the car", [this] { object("RL").setParent(nullptr); },
         [this] { object("RL").setParent(&object("LeftGear")); }, 3},
        {"a wheel added on a new child",
         [this, &spare] {
             // The wheel hangs on an object made after the car was loaded, so it's found only if
             // the hierarchy is looked at again. Its undo disables the wheel and leaves the object
             // in place.
             spare = Objects::create("Spare");
             spare->setParent(&object("car"), false);
             spare->transform().setLocalPosition({0, 0.35f, 0});
             spare->addComponent<Wheel>();
         },
         [&spare] { spare->getComponent<Wheel>()->disable(); }, 5},
        {"a body put under a gear (last: it stays)",
         [this] { object("RightGear").addComponent<RigidBody>()->setKinematic(true); }, nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        frames(1);
        EXPECT_EQ(car().native()->vehicle->getNumWheels(), c.wheels);
        // An empty function converts to false. The last case has no undo: the right gear keeps its
        // own body, so its two wheels no longer belong to the car and two remain. Any case placed
        // after it would start from the wrong count.
        if (!c.undo) continue;
        c.undo();
        frames(1);
        EXPECT_EQ(car().native()->vehicle->getNumWheels(), 4);
    }
}

TEST_F(Driving, AKinematicCarIsFrozenAndResumes) {
    drive(1, 0, 0, 2);
    auto& body = *object("car").getComponent<RigidBody>();
    // The throttle is still fully on while the body is kinematic, so the exact position match
    // below shows that the motor force has no effect on a frozen car.
    body.setKinematic(true);
    Vec3 at = pose().position();
    seconds(1);
    EXPECT_EQ(pose().position(), at);
    body.setKinematic(false);
    drive(1, 0, 0, 1);
    EXPECT_GT(pose().position().z, at.z + 0.5f);
}

TEST_F(Driving, WheelRaysIgnoreTriggerVolumes) {
    auto* fog = Objects::create("Fog");
    fog->transform().setPosition({0, 0.5f, 0});
    // The trigger box is a metre high and centred at 0.5, so it fills y 0 to 1 all round the car.
    // Four wheels on the ground wouldn't rule out wheels resting on the fog, so the height is
    // checked as well: a car carried by the box would sit well above 0.2.
    fog->addComponent<BoxCollider>()->size = {10, 1, 10};
    fog->getComponent<BoxCollider>()->setTrigger(true);
    seconds(1);
    EXPECT_EQ(car().wheelsOnGround(), 4);
    EXPECT_LT(pose().position().y, 0.2f);
}

/// Straddling a parked car: body up 1.5 m, wheel groups out 0.8 m each side.
class Straddling : public RuntimeTest {
protected:
    // The parked box covers y 0 to 1.5, z 12.9 to 17.1 and 0.9 m to each side. Raised, the car's
    // body box starts at 0.5 + 1.5 = 2.0, half a metre above it, and the wheels run at 1.6 m to
    // each side. Not raised, the body starts at 0.5 and meets the parked car.
    void load(bool raised) {
        loadObjects(std::string("[") + kGround + "," + carJson("car", {0, 0.1f, 0}) + R"(,
          {"id": "parked", "name": "Parked", "tag": "parkingCar", "position": [0, 0.75, 15],
           "components": [{"type": "RigidBody", "mass": 1200}, {"type": "BoxCollider", "size": [1.8, 1.5, 4.2]}]}])");
        if (raised) {
            object("Body").transform().translateLocal({0, 1.5f, 0});
            object("LeftGear").transform().translateLocal({-0.8f, 0, 0});
            object("RightGear").transform().translateLocal({0.8f, 0, 0});
        }
        seconds(1);
    }
    void driveThrough() {
        auto& car = component<VehicleController>("car");
        car.throttleInput = 0.4f;
        // Stops once the car is past z 25, where its tail, 2.1 m behind the origin, has left the
        // parked car well behind. The limit of 720 frames, or 12 s, ends the loop for a car that
        // is blocked and can't get there.
        for (int i = 0; i < 60 * 12 && object("car").transform().position().z < 25; ++i) frames(1);
        car.throttleInput = 0;
    }
};

TEST_F(Straddling, ARaisedAndWidenedCarPassesOverAParkedCarWithoutContact) {
    load(true);
    driveThrough();
    EXPECT_GT(object("car").transform().position().z, 25);
    EXPECT_EQ(component<TagContacts>("car").enters, 0);
    // A wheel or body that brushed past would push the parked car, which is a free body of 1200
    // kg, so its position is a second witness next to the contact count.
    EXPECT_NEAR(object("Parked").transform().position().z, 15, 0.01f);
}

TEST_F(Straddling, ALoweredCarCollidesWithTheSameParkedCar) {
    load(false);
    driveThrough();
    // At least one, since a car that bounces and keeps pushing can enter contact more than once.
    EXPECT_GE(component<TagContacts>("car").enters, 1);
}

class Tuning : public RuntimeTest {};

TEST_F(Tuning, KindPicksDefaultsAndSetFieldsOverrideThem) {
    // No frame is run, so the tuning must be in place once the objects are loaded. The truck sets
    // its motor force and takes the rest, the mass included, from its kind; the heavy one keeps
    // the mass of 6000 set on its body; the unknown kind falls back to "car" with a logged
    // message.
    loadObjects(R"([
      {"id": "truck", "name": "Truck", "components": [{"type": "RigidBody"},
        {"type": "VehicleController", "kind": "truck", "motorForce": 5000}]},
      {"id": "heavy", "name": "Heavy", "components": [{"type": "RigidBody", "mass": 6000},
        {"type": "VehicleController", "kind": "truck"}]},
      {"id": "odd", "name": "Odd", "components": [{"type": "RigidBody"}, {"type": "VehicleController", "kind": "hovercraft"}]}])");
    auto& truck = component<VehicleController>("Truck");
    EXPECT_FLOAT_EQ(truck.motorForce, 5000);
    EXPECT_FLOAT_EQ(truck.brakeForce, 9000);
    EXPECT_FLOAT_EQ(component<RigidBody>("Truck").mass(), 4000);
    EXPECT_FLOAT_EQ(component<RigidBody>("Heavy").mass(), 6000);
    EXPECT_EQ(component<VehicleController>("Odd").kind, "car");
    EXPECT_TRUE(logged("VehicleController on \"Odd\": unknown kind \"hovercraft\"; car tuning is used"));
}

TEST_F(Tuning, ALoadedTruckDrivesAndStops) {
    // The kind is passed as a field inside the controller, the telemetry as a further component of
    // the same object.
    loadObjects(std::string("[") + kGround + "," +
                carJson("truck", {0, 0.1f, 0}, R"(, {"type": "VehicleTelemetry"})", R"(, "kind": "truck")") + "]");
    seconds(1);
    auto& v = component<VehicleController>("truck");
    EXPECT_EQ(v.wheelsOnGround(), 4);
    v.throttleInput = 1;
    seconds(5);
    EXPECT_GT(v.speed() * 3.6f, 30);
    EXPECT_GT(component<VehicleTelemetry>("truck").speedKmh, 30);
    EXPECT_GE(component<VehicleTelemetry>("truck").gear, 1);
    v.throttleInput = 0;
    v.brakeInput = 1;
    seconds(5);
    EXPECT_LT(std::abs(v.speed()), 0.1f);
}

TEST_F(Tuning, AShipFloatsOnTheWaterPlaneAndSteersByRudder) {
    loadObjects(R"([
      {"id": "ship", "name": "Ship", "position": [0, 2, 0],
       "components": [{"type": "RigidBody"}, {"type": "VehicleController", "kind": "ship", "waterLevel": 1},
                      {"type": "BoxCollider", "size": [3, 1.5, 8], "center": [0, 0.75, 0]}]}])");
    // The ship starts at y 2 with no ground below, so water forces alone must catch it. Its
    // collider's bottom is at the origin's height (0.75 - 1.5 / 2 = 0), so y 0.5 under a water
    // level of 1 means half a metre is submerged.
    seconds(6);
    auto& ship = component<VehicleController>("Ship");
    Transform& t = object("Ship").transform();
    EXPECT_NEAR(t.position().y, 0.5f, 0.15f);  // half a metre of draft below the water
    EXPECT_GT(t.up().y, 0.99f);
    ship.throttleInput = 1;
    seconds(8);
    EXPECT_GT(ship.speed(), 5);
    EXPECT_LE(ship.speed(), ship.maxSpeed + 0.5f);
    // The throttle stays at 1 through the turn, so the rudder is tested with way on the ship.
    ship.steerInput = 1;
    seconds(4);
    EXPECT_GT(t.forward().x, 0.3f);
}

TEST_F(Tuning, StandardInputDrivesItsTargetFromTheNamedAxes) {
    loadObjects(std::string("[") + kGround + "," + carJson("car", {0, 0.1f, 0}, R"(, {"type": "StandardInput"})") + "]");
    seconds(1);
    // The JSON names no target, so StandardInput drives the controller on its own object. The axis
    // values must arrive there unchanged.
    rt_.input().setAxis("Vertical", 1);
    rt_.input().setAxis("Horizontal", 0.5f);
    seconds(2);
    auto& v = component<VehicleController>("car");
    EXPECT_FLOAT_EQ(v.throttleInput, 1);
    EXPECT_FLOAT_EQ(v.steerInput, 0.5f);
    EXPECT_GT(v.speed(), 2);
    // The car is still rolling forward at more than 2 m/s, so a full pull back becomes brake 1 and
    // throttle 0 within a single frame.
    rt_.input().setAxis("Vertical", -1);  // against the motion: brake first
    frames(1);
    EXPECT_FLOAT_EQ(v.throttleInput, 0);
    EXPECT_FLOAT_EQ(v.brakeInput, 1);
}

TEST_F(Tuning, HardContactsDamageAndTheRepairKeyRepairsOnlyWhenEnabled) {
    loadObjects(std::string("[") + kGround + "," + carJson("car", {0, 0.1f, 0}, R"(, {"type": "VehicleDamage"})") + R"(,
      {"id": "wall", "name": "Wall", "position": [0, 1, 20], "components": [{"type": "BoxCollider", "size": [10, 2, 1]}]}])");
    seconds(1);
    auto& damage = component<VehicleDamage>("car");
    EXPECT_FLOAT_EQ(damage.damage, 0);  // settling on the ground does no harm
    // The wall's near face is at z 19.5 and the car's nose starts near 2.1, so the car has about
    // 17 m to gather speed before it hits.
    component<VehicleController>("car").throttleInput = 1;
    seconds(5);
    EXPECT_GT(damage.damage, 0.05f);
    float hurt = damage.damage;
    rt_.input().keyEvent(Key::R, true);
    frames(1);
    // The key is released and a frame is run so that the later press counts as a new one. Without
    // that the key would simply still be down when repair is enabled.
    rt_.input().keyEvent(Key::R, false);
    frames(1);
    EXPECT_FLOAT_EQ(damage.damage, hurt);
    damage.enableRepairKey = true;
    rt_.input().keyEvent(Key::R, true);
    frames(1);
    EXPECT_FLOAT_EQ(damage.damage, 0);
}

// ---- determinism ----

/// A scripted drive in its own runtime; returns a hash of every body's pose and velocity.
std::uint64_t scriptedDrive() {
    // Each call builds its own runtime and loads the scene from a file, so nothing is shared with
    // the fixture and two calls start alike.
    Runtime rt({testing::sourceAssets(), "", true});
    testing::TempDir dir;
    std::string scene = R"({"name": "Drive", "buildIndex": 0, "objects": [)" + std::string(kGround) + "," +
                        carJson("car", {0, 0.1f, 0}) + "," + carJson("other", {4, 0.1f, 12}) + R"(,
      {"id": "crate", "name": "Crate", "position": [1, 3, 20], "components": [{"type": "RigidBody", "mass": 50}, {"type": "BoxCollider"}]}]})";
    SceneLoader loader(rt.options().assetsDir);
    SceneLoadResult r = loader.loadScene(dir.file("drive.json", scene));
    // A plain expectation, because the fatal ASSERT macros return without a value and can't be
    // used in a function that returns one.
    EXPECT_TRUE(r.errors.empty());
    rt.adoptScene(std::move(r.scene));
    VehicleController* car = nullptr;
    for (auto& o : rt.scene()->objects())
        if (o->name() == "car") car = o->getComponent<VehicleController>();
    // Ten seconds at a fixed step. The inputs depend on the frame number alone: full throttle for
    // 300 frames, then half reverse, a steering sine that repeats about every 314 frames, and full
    // brake after frame 500. No clock or random number enters.
    for (int f = 0; f < 600; ++f) {
        car->throttleInput = f < 300 ? 1.0f : -0.5f;
        car->steerInput = std::sin(f * 0.02f);
        car->brakeInput = f > 500 ? 1.0f : 0.0f;
        rt.frame(1.0 / 60.0);
    }
    std::uint64_t hash = 1469598103934665603ull;
    // The float's bits are mixed in, not its rounded value, so a difference in the last bit
    // changes the hash. Multiplying after each value also makes the order count, so the objects
    // must be visited in the same order in both runs.
    auto mix = [&](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (auto& o : rt.scene()->objects()) {
        auto* body = o->getComponent<RigidBody>();
        if (!body) continue;
        Vec3 p = o->transform().position(), v = body->velocity();
        for (float x : {p.x, p.y, p.z, v.x, v.y, v.z}) mix(x);
    }
    return hash;
}

TEST(PhysicsDeterminism, TheSameScriptedDriveTwiceEndsInTheSameState) {
    // Both runs happen in one process, so anything the first runtime left behind that affected the
    // second would show up as well.
    std::uint64_t first = scriptedDrive();
    std::uint64_t second = scriptedDrive();
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace straddle
