// A gameplay-sized world stepped by the engine and the same bodies stepped by bare Bullet:
// one player car, four moving opponents, 40 parked cars, 200 static props, 30 triggers.
// Prints the median step time of each and their ratio (kept under 1.3).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/runtime.h"
#include "engine/scene_loader.h"
#include "platform/vehicle.h"

namespace straddle {
namespace {

// Builds one world twice, through the engine from scene JSON and by hand in Bullet, and compares
// the time of a step. Positions, wheel offsets and input curves come from shared helpers, but
// sizes and masses are written out on both sides, so a change to one must be made in the other.
// Each world runs 120 steps in its constructor, which keeps the first drop onto the ground out of
// the timing. Google Benchmark reports both worlds first; main then takes its own medians, and
// their ratio sets the exit code.
constexpr int kSteps = 600;
// The car loops run up to and including kOpponents, so car 0 is the player and there are five cars
// in all.
constexpr int kOpponents = 4, kParked = 40, kProps = 200, kTriggers = 30;

// Ten cars to a row: i = 23 is column 3 of row 2, at x = -16 and z = 50. The height is half that
// of the 1.5 box, which puts its underside on the ground.
Vec3 parkedAt(int i) { return {-40.0f + (i % 10) * 8.0f, 0.75f, 30.0f + (i / 10) * 10.0f}; }
// Twenty props to a row: i = 45 is column 5 of row 2, at x = -50 and z = -84.
Vec3 propAt(int i) { return {-100.0f + (i % 20) * 10.0f, 0.5f, -100.0f + (i / 20) * 8.0f}; }
Vec3 triggerAt(int i) { return {-60.0f + (i % 10) * 12.0f, 1.0f, 80.0f + (i / 10) * 12.0f}; }
// The five cars stand side by side, 10 apart, from x = -20 to x = 20.
Vec3 carAt(int i) { return {-20.0f + i * 10.0f, 0.1f, 0}; }

const float kWheelX = 0.8f, kWheelY = 0.35f, kWheelZ = 1.3f;

// The body box is a child 0.9 above the car's origin, while the centre of mass is set at 0.4.
// BareWorld has to work that difference of 0.5 into its compound shape.
std::string carObject(const std::string& id, Vec3 at) {
    std::ostringstream s;
    s << R"({"id": ")" << id << R"(", "name": ")" << id << R"(", "position": [)" << at.x << "," << at.y << "," << at.z
      << R"(], "components": [{"type": "RigidBody", "centerOfMass": [0, 0.4, 0]}, {"type": "VehicleController"}],
      "children": [{"id": ")" << id << R"(_b", "name": "Body", "position": [0, 0.9, 0], "components": [{"type": "BoxCollider", "size": [1.8, 0.8, 4.2]}]})";
    // n numbers the wheels across both loops, so their ids end in _w0 to _w3 and stay distinct
    // within the car. Wheels with positive z are marked as steering.
    int n = 0;
    for (float x : {-kWheelX, kWheelX})
        for (float z : {kWheelZ, -kWheelZ})
            s << R"(, {"id": ")" << id << "_w" << n++ << R"(", "name": "W", "position": [)" << x << "," << kWheelY << ","
              << z << R"(], "components": [{"type": "Wheel", "steer": )" << (z > 0 ? "true" : "false") << "}]}";
    s << "]}";
    return s.str();
}

// The ground is the first object and has no comma before it; everything added later begins with
// one. The letters p, s and t before the index keep the ids of the three groups apart.
std::string sceneJson() {
    std::ostringstream s;
    s << R"({"name": "Bench", "buildIndex": 0, "objects": [
      {"id": "ground", "name": "Ground", "components": [{"type": "MeshCollider", "mesh": "plane", "size": [400, 1, 400]}]})";
    for (int i = 0; i <= kOpponents; ++i) s << "," << carObject("car" + std::to_string(i), carAt(i));
    for (int i = 0; i < kParked; ++i) {
        Vec3 p = parkedAt(i);
        s << R"(, {"id": "p)" << i << R"(", "name": "Parked", "tag": "parkingCar", "position": [)" << p.x << "," << p.y
          << "," << p.z << R"(], "components": [{"type": "RigidBody", "mass": 1200}, {"type": "BoxCollider", "size": [1.8, 1.5, 4.2]}]})";
    }
    for (int i = 0; i < kProps; ++i) {
        Vec3 p = propAt(i);
        s << R"(, {"id": "s)" << i << R"(", "name": "Prop", "position": [)" << p.x << "," << p.y << "," << p.z
          << R"(], "components": [{"type": "BoxCollider"}]})";
    }
    for (int i = 0; i < kTriggers; ++i) {
        Vec3 p = triggerAt(i);
        s << R"(, {"id": "t)" << i << R"(", "name": "Gate", "position": [)" << p.x << "," << p.y << "," << p.z
          << R"(], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 2]}]})";
    }
    s << "]}";
    return s.str();
}

/// Throttle and steering of car i at step f: everyone keeps moving in slow curves.
float throttleOf(int i, int f) { return 0.6f + 0.1f * i + 0.0f * f; }
float steerOf(int i, int f) { return 0.4f * std::sin(f * 0.01f + i); }

// The engine's side of the comparison. It writes the scene to a temporary file and loads that, so
// the bodies are made by the scene loader and components.
class EngineWorld {
public:
    EngineWorld() : rt_({STRADDLE_SOURCE_ASSETS, "", true}) {
        auto dir = std::filesystem::temp_directory_path() / "straddle-physics-bench";
        std::filesystem::create_directories(dir);
        std::string file = (dir / "bench.json").string();
        // The temporary stream closes at the end of the statement, so the whole text is in the
        // file before the loader opens it.
        std::ofstream(file) << sceneJson();
        SceneLoader loader(rt_.options().assetsDir);
        SceneLoadResult r = loader.loadScene(file);
        if (!r.errors.empty()) std::fprintf(stderr, "%s\n", r.errors.front().c_str());
        rt_.adoptScene(std::move(r.scene));
        // The controllers are collected after the scene has moved into rt_, which keeps them
        // alive. These plain pointers are valid only as long as that scene is.
        for (auto& o : rt_.scene()->objects())
            if (auto* v = o->getComponent<VehicleController>()) cars_.push_back(v);
        for (int f = 0; f < 120; ++f) step();  // settle
    }
    void step() {
        // Inputs are set before the frame so that its physics works with this step's values.
        // frame_ also counts the settling steps, so the first timed step is number 120 in both
        // worlds.
        for (size_t i = 0; i < cars_.size(); ++i) {
            cars_[i]->throttleInput = throttleOf(static_cast<int>(i), frame_);
            cars_[i]->steerInput = steerOf(static_cast<int>(i), frame_);
        }
        rt_.frame(1.0 / 60.0);
        ++frame_;
    }

private:
    Runtime rt_;
    std::vector<VehicleController*> cars_;
    int frame_ = 0;
};

/// The same bodies without the engine: what the engine's layer costs is the difference.
class BareWorld {
public:
    BareWorld() {
        world_->setGravity({0, -9.81f, 0});
        // By default Bullet recomputes the bounds of every object at each step, static and
        // sleeping ones too. Switched off, it does so only for active objects.
        world_->setForceUpdateAllAabbs(false);
        // Half extents of 0.5 with the centre at -0.5 put the top of the ground at y = 0, the
        // level on which the props and parked cars stand.
        addStatic(box({200, 0.5f, 200}), {0, -0.5f, 0});
        for (int i = 0; i < kProps; ++i) addStatic(box({0.5f, 0.5f, 0.5f}), propAt(i));
        for (int i = 0; i < kParked; ++i) {
            // Box shapes take half extents, so 0.9, 0.75 and 2.1 match the 1.8 by 1.5 by 4.2 box
            // in the scene text.
            auto* shape = compound(box({0.9f, 0.75f, 2.1f}), {0, 0, 0});
            addBody(shape, 1200, parkedAt(i));
        }
        for (int i = 0; i < kTriggers; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(box({2, 1, 1}));
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(triggerAt(i))));
            // Without contact response Bullet still finds the overlaps but pushes nothing apart,
            // which is how a trigger behaves.
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->setActivationState(DISABLE_DEACTIVATION);
            // A pair is tested only if each side's mask contains the other's group. Group 8
            // therefore meets the bodies that addBody puts in group 1, and not the static ones in
            // group 2.
            world_->addCollisionObject(o.get(), 8, 1 | 4 | 16);
            objects_.push_back(std::move(o));
        }
        raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(world_.get());
        for (int i = 0; i <= kOpponents; ++i) {
            Vec3 at = carAt(i);
            // The chassis origin is the centre of mass, 0.4 above the car's origin. The offset of
            // 0.5 brings the box to 0.9, as in the scene text.
            auto* shape = compound(box({0.9f, 0.4f, 2.1f}), {0, 0.5f, 0});
            btRigidBody* chassis = addBody(shape, 1200, at + Vec3{0, 0.4f, 0});
            // A chassis that fell asleep would no longer answer to engine force, so sleep is ruled
            // out for the cars.
            chassis->setActivationState(DISABLE_DEACTIVATION);
            btRaycastVehicle::btVehicleTuning tuning;
            auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
            // The axes are right = x, up = y and forward = z; the wheel directions below rely on
            // this.
            v->setCoordinateSystem(0, 1, 2);
            // The suspension hangs from a point one rest length above the wheel centre, measured
            // from the centre of mass: 0.35 - 0.4 + 0.25 = 0.2. The two numbers after the axle are
            // the rest length 0.25 and the radius 0.35.
            for (float x : {-kWheelX, kWheelX})
                for (float z : {kWheelZ, -kWheelZ})
                    v->addWheel({x, kWheelY - 0.4f + 0.25f, z}, {0, -1, 0}, {-1, 0, 0}, 0.25f, 0.35f, tuning, z > 0);
            for (int w = 0; w < 4; ++w) {
                btWheelInfo& info = v->getWheelInfo(w);
                info.m_suspensionStiffness = 30;
                info.m_wheelsDampingRelaxation = 4.4f;
                info.m_wheelsDampingCompression = 2.3f;
                info.m_frictionSlip = 2;
                info.m_rollInfluence = 0.1f;
                // 1200 * 9.81 * 2 = 23544 newtons, so a single wheel can carry twice the weight of
                // the car.
                info.m_maxSuspensionForce = 1200 * 9.81f * 2;
            }
            // As an action the vehicle is updated by stepSimulation itself, so step() only has to
            // set its inputs.
            world_->addAction(v.get());
            vehicles_.push_back(std::move(v));
        }
        for (int f = 0; f < 120; ++f) step();
    }
    // The members declared after world_ are destroyed before it. Vehicles and objects must
    // therefore leave the world here, or it would be left with pointers to freed memory.
    ~BareWorld() {
        for (auto& v : vehicles_) world_->removeAction(v.get());
        // Removal changes the array, so the loop runs from the back and no object is missed.
        for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
            world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
    }
    void step() {
        for (size_t i = 0; i < vehicles_.size(); ++i) {
            auto& v = *vehicles_[i];
            // The steering input is scaled to 35 degrees and turned into radians. Its peak of 0.4
            // gives 14 degrees.
            float steer = steerOf(static_cast<int>(i), frame_) * 35 * kDegToRad;
            for (int w = 0; w < 4; ++w) {
                // The force goes to all four wheels: 0.6 * 1500 = 900 each for car 0, and 1500
                // each for car 4.
                v.applyEngineForce(throttleOf(static_cast<int>(i), frame_) * 1500, w);
                v.setSteeringValue(w < 2 ? steer : 0, w);
            }
        }
        // With 0 substeps Bullet takes exactly one step of the given length and carries no time
        // over, so every call does the same amount of stepping.
        world_->stepSimulation(1.0f / 60.0f, 0);
        ++frame_;
    }

private:
    btCollisionShape* box(Vec3 half) {
        shapes_.push_back(std::make_unique<btBoxShape>(toBt(half)));
        return shapes_.back().get();
    }
    // Bullet's compound only points to its child and does not own it. Both are kept in shapes_, so
    // they live until the world is torn down.
    btCompoundShape* compound(btCollisionShape* child, Vec3 offset) {
        auto c = std::make_unique<btCompoundShape>();
        c->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(offset)), child);
        auto* raw = c.get();
        shapes_.push_back(std::move(c));
        return raw;
    }
    static btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
    void addStatic(btCollisionShape* shape, Vec3 at) {
        // Mass 0 makes the body static in Bullet, so no inertia is needed.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform.setOrigin(toBt(at));
        auto b = std::make_unique<btRigidBody>(info);
        world_->addRigidBody(b.get(), 2, 1);
        objects_.push_back(std::move(b));
    }
    btRigidBody* addBody(btCollisionShape* shape, float mass, Vec3 at) {
        btVector3 inertia;
        // The inertia has to be worked out from shape and mass; left at zero, Bullet would not let
        // the body turn.
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(toBt(at));
        auto b = std::make_unique<btRigidBody>(info);
        // These limits are far below Bullet's defaults, so a body has to be almost still before it
        // may fall asleep.
        b->setSleepingThresholds(0.05f, 0.05f);
        world_->addRigidBody(b.get(), 1, 1 | 2 | 4 | 8 | 16);
        btRigidBody* raw = b.get();
        objects_.push_back(std::move(b));
        return raw;
    }

    // Each of these is built from the ones above it, and the world from all four. Destruction runs
    // the other way, so the order of the declarations matters.
    std::unique_ptr<btDefaultCollisionConfiguration> config_ = std::make_unique<btDefaultCollisionConfiguration>();
    std::unique_ptr<btCollisionDispatcher> dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    std::unique_ptr<btDbvtBroadphase> broadphase_ = std::make_unique<btDbvtBroadphase>();
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    std::unique_ptr<btDiscreteDynamicsWorld> world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    // The order from here on matters too: vehicles go first, then the raycaster, the bodies and
    // last the shapes that the bodies point to.
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
    int frame_ = 0;
};

// The world is built and settled before the loop, so only step() is timed.
template <class World> void stepWorld(benchmark::State& state) {
    World world;
    for (auto _ : state) world.step();
}

// A fixed count makes both worlds run through the same 600 steps of the input curves; a count
// chosen by time would differ between them.
BENCHMARK(stepWorld<EngineWorld>)->Name("EngineStep")->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(stepWorld<BareWorld>)->Name("BareBulletStep")->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

/// Median of single-step times over 600 steps.
template <class World> double medianStepMicros() {
    World world;
    std::vector<double> times;
    for (int i = 0; i < kSteps; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        world.step();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    // Only the middle element has to be in its place, so a full sort is not needed. Of 600 times
    // this is index 300, the upper of the two middle ones.
    std::nth_element(times.begin(), times.begin() + kSteps / 2, times.end());
    return times[kSteps / 2];
}

}  // namespace
}  // namespace straddle

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Alternate the runs so that neither side profits from a quieter moment of the machine.
    std::vector<double> engine, bare;
    for (int round = 0; round < 5; ++round) {
        engine.push_back(straddle::medianStepMicros<straddle::EngineWorld>());
        bare.push_back(straddle::medianStepMicros<straddle::BareWorld>());
    }
    std::sort(engine.begin(), engine.end());
    std::sort(bare.begin(), bare.end());
    // Index 2 is the middle of five sorted medians, so one slow round does not move it: 40, 41,
    // 42, 43 and 60 give 42.
    double e = engine[2], b = bare[2], ratio = e / b;
    std::printf("median step: engine %.1f us, bare Bullet %.1f us, ratio %.3f (limit 1.3)\n", e, b, ratio);
    benchmark::Shutdown();
    // The limit itself does not pass. An engine step of 48 us against 40 us gives 1.2 and exit
    // code 0.
    return ratio < 1.3 ? 0 : 1;
}
