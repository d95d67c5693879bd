// One level of the gameplay scene driven the way the peer benchmark drives its car, headless:
// the pedal held with a little steer, or a recorded drive (--timeline, one "pedal steer" line a
// frame); prints whole frames per CPU second and how many frames the car moved in. With --layout
// it also writes the level's colliders and vehicles, as our physics world holds them, in the
// peer's layout format, so that both engines step the same work. --record plays a drive script
// through the game and writes the timeline the controls left (drive_timeline.h).
//
//   build/bench/bench_peer --level N [--frames F (7800; a timeline: its length)] [--pedal P] [--steer S] [--timeline FILE] [--layout FILE]
//   build/bench/bench_peer --record SCRIPT --timeline FILE

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "drive_timeline.h"
#include "car/Controlshorizontal.h"
#include "car/Controlsvertical.h"
#include "engine/log.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime.h"
#include "engine/settings_store.h"
#include "engine/ui_layout.h"
#include "engine/vehicle/vehicle_native.h"
#include "platform/settings.h"
#include "platform/vehicle.h"

using namespace straddle;

namespace {

// Loads one gameplay level, holds fixed pedal and steering values for a number of frames, and
// reports frames per CPU second with the first car's final position and speed. Before the timed
// run the scene gets one frame, a mission start and 30 settling frames. If a layout file is asked
// for, it is written from that settled state, by walking Bullet's collision objects and then the
// scene's vehicles. The small text helpers build the JSON from the inside out, from numbers to
// vectors, shapes, objects and vehicles.
double threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Needs a loaded scene, as it reads rt.scene() without a test; main calls it only after the load
// has succeeded. The first active object with the component decides the result.
bool startMission(Runtime& rt) {
    for (auto& o : rt.scene()->objects()) {
        if (!o->getComponent("missionstart_A22") || !o->activeInHierarchy()) continue;
        std::string why;
        return runOperation(*o, "missionstart_A22", "StartMission", OpArg{}, why);
    }
    return false;
}

// Writes a fixed number of decimals, so num(0.5) gives "0.5000" and num(1200, 1) gives "1200.0".
// Without the fixed format, very small values could turn into exponent notation.
std::string num(double v, int digits = 4) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::string vec(const btVector3& v) { return "[" + num(v.x()) + "," + num(v.y()) + "," + num(v.z()) + "]"; }

// The order is x, y, z, w, with the real part last, and five decimals where vectors have four.
std::string quat(const btQuaternion& q) {
    return "[" + num(q.x(), 5) + "," + num(q.y(), 5) + "," + num(q.z(), 5) + "," + num(q.w(), 5) + "]";
}

/// The peer knows boxes, capsules and compounds; anything else goes as the box around it.
std::string shapeJson(const btCollisionShape& shape, int& approximated) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        // The margin is included because Bullet stores a box shrunk by it; the written half
        // extents are those of the full box.
        return R"({"box":)" + vec(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()) + "}";
    case CAPSULE_SHAPE_PROXYTYPE: {
        auto& c = static_cast<const btCapsuleShape&>(shape);
        // Bullet's half height covers only the straight part of the capsule. With radius 0.5 and
        // half height 1 the capsule is 3 long from tip to tip.
        return R"({"capsule":[)" + num(c.getRadius()) + "," + num(c.getHalfHeight()) + "]}";
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
        auto& c = static_cast<const btCompoundShape&>(shape);
        std::string out = R"({"compound":[)";
        // Child poses are relative to the compound. The recursion passes the same counter down, so
        // a child replaced by a box is counted as well.
        for (int i = 0; i < c.getNumChildShapes(); ++i) {
            const btTransform& t = c.getChildTransform(i);
            out += std::string(i ? "," : "") + R"({"pos":)" + vec(t.getOrigin()) + R"(,"quat":)" +
                   quat(t.getRotation()) + R"(,"shape":)" + shapeJson(*c.getChildShape(i), approximated) + "}";
        }
        return out + "]}";
    }
    default: {
        ++approximated;
        btVector3 lo, hi;
        // The identity transform keeps the bounds in the shape's own frame; the object's pose is
        // written separately. Bounds from (-2,-1,-3) to (2,1,3) give the half extents [2,1,3].
        shape.getAabb(btTransform::getIdentity(), lo, hi);
        return R"({"box":)" + vec((hi - lo) * 0.5f) + "}";
    }
    }
}

std::string objectJson(const std::string& name, const char* kind, const btCollisionObject& o, float mass,
                       int& approximated) {
    const btTransform& t = o.getWorldTransform();
    std::string quoted;
    // Quotes and backslashes in a name get a backslash in front, so a"b becomes a\"b and does not
    // end the JSON string early.
    for (char ch : name) quoted += ch == '"' || ch == '\\' ? std::string("\\") + ch : std::string(1, ch);
    // The trigger flag comes from Bullet's contact response: an object that takes part in no
    // collision response is written as a trigger, whatever its kind.
    return R"({"name":")" + quoted + R"(","kind":")" + kind + R"(","trigger":)" +
           (o.hasContactResponse() ? "false" : "true") + R"(,"mass":)" + num(mass, 1) + R"(,"pos":)" +
           vec(t.getOrigin()) + R"(,"quat":)" + quat(t.getRotation()) + R"(,"shape":)" +
           shapeJson(*o.getCollisionShape(), approximated) + "}";
}

// The native vehicle must exist, since it is read without a test; layoutJson filters out
// controllers that have none.
std::string vehicleJson(const VehicleController& v) {
    const btRaycastVehicle& car = *v.native()->vehicle;
    std::string out = R"({"name":")" + v.gameObject().name() + R"(","motorForce":)" + num(v.motorForce, 1) +
                      R"(,"maxSteerAngle":)" + num(v.maxSteerAngle, 1) + R"(,"wheels":[)";
    for (int i = 0; i < car.getNumWheels(); ++i) {
        const btWheelInfo& w = car.getWheelInfo(i);
        // Connection points are in chassis space, so they do not depend on where the car stands.
        // The comma goes before every wheel but the first.
        out += std::string(i ? "," : "") + R"({"conn":)" + vec(w.m_chassisConnectionPointCS) + R"(,"radius":)" +
               num(w.m_wheelsRadius) + R"(,"rest":)" + num(w.m_suspensionRestLength1) + R"(,"stiff":)" +
               num(w.m_suspensionStiffness, 1) + R"(,"dampRel":)" + num(w.m_wheelsDampingRelaxation, 2) +
               R"(,"dampComp":)" + num(w.m_wheelsDampingCompression, 2) + R"(,"slip":)" + num(w.m_frictionSlip, 2) +
               R"(,"front":)" + (w.m_bIsFrontWheel ? "true" : "false") + "}";
    }
    return out + "]}";
}

/// Every collider of the physics world; a body's trigger volumes follow their body, where the
/// peer hangs them on the vehicle before them.
std::string layoutJson(Runtime& rt, int level, int& approximated) {
    // The world is dereferenced straight away, so this may run only once physics exists. main
    // calls it after the scene has loaded and run its first frames.
    PhysicsWorld& world = *PhysicsWorld::existing();
    auto& all = world.dynamics().getCollisionObjectArray();
    std::string objects;
    auto add = [&](const std::string& json) { objects += (objects.empty() ? "" : ",\n") + json; };
    for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject& o = *all[i];
        auto* owner = static_cast<const PhysicsOwner*>(o.getUserPointer());
        // The user pointer leads from a Bullet object back to its engine component. An object
        // without one has no name to write and is left out.
        if (!owner) continue;
        // The kind tells which Native type stands behind the owner, so it has to be tested before
        // either cast.
        if (owner->kind == PhysicsOwner::Kind::Collider) {
            auto& c = static_cast<const Collider::Native&>(*owner);
            if (c.role == ColliderRole::Static || c.role == ColliderRole::StaticTrigger)
                add(objectJson(c.collider->gameObject().name(), "static", o, 0, approximated));
            continue;
        }
        auto& b = static_cast<const RigidBody::Native&>(*owner);
        if (b.empty) continue;
        bool kinematic = b.component->kinematic();
        // Bullet keeps the inverse mass, so 0.001 is written as 1000. Kinematic bodies and those
        // with inverse mass 0 get mass 0, which also avoids a division by zero.
        float mass = !kinematic && b.rigid->getInvMass() > 0 ? 1 / b.rigid->getInvMass() : 0;
        add(objectJson(b.component->gameObject().name(), kinematic ? "kinematic" : "dynamic", o, mass, approximated));
        // A body's triggers are written straight after it because their place in the list ties
        // them to it. Triggers without a Bullet object, or not in the world at present, are
        // skipped.
        for (auto* t : b.triggers)
            if (t->object && t->inWorld)
                add(objectJson(t->collider->gameObject().name(), "kinematic", *t->object, 0, approximated));
    }
    std::string vehicles;
    for (auto& o : rt.scene()->objects()) {
        auto* v = o->getComponent<VehicleController>();
        // These tests give vehicleJson the native vehicle it needs, and they leave out cars that
        // are not active.
        if (!v || !v->native() || !v->native()->vehicle || !o->activeInHierarchy()) continue;
        vehicles += (vehicles.empty() ? "" : ",\n") + vehicleJson(*v);
    }
    return R"({"level":)" + std::to_string(level) + R"(,"objects":[)" + "\n" + objects + "],\n" +
           R"("vehicles":[)" + vehicles + "]}\n";
}

/// The car the controls drive: the first vehicle of the scene, as the peer drives the first of
/// its layout.
VehicleController* drivenCar(Runtime& rt) {
    for (auto& o : rt.scene()->objects())
        if (auto* v = o->getComponent<VehicleController>(); v && v->native() && v->native()->vehicle) return v;
    return nullptr;
}

/// Above a walking pace of a tenth of one: a car pushing against a parked row jitters below it.
constexpr float kMovingSpeed = 0.2f;  // m/s, as bench/peer_drive.gd counts

bool moving(const VehicleController* car) {
    return car && car->body()->native()->rigid->getLinearVelocity().length() > kMovingSpeed;
}

int record(const std::string& assets, const std::string& script, const std::string& timeline) {
    std::vector<DriveFrame> frames;
    std::string why;
    if (!recordDrive(assets, script, frames, why) || !writeTimeline(timeline, frames, why)) {
        std::fprintf(stderr, "bench_peer: %s\n", why.c_str());
        return 1;
    }
    std::printf("bench_peer: %zu frames of %s written to %s\n", frames.size(), script.c_str(), timeline.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int level = 0;
    long long frames = -1;  // 7,800, or a timeline's length
    float pedal = 1, steer = 0.1f;
    std::string layout, timelinePath, recordScript, assets = STRADDLE_SOURCE_ASSETS;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--level")) level = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--frames")) frames = std::atoll(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--pedal")) pedal = std::strtof(argv[i + 1], nullptr);
        else if (!std::strcmp(argv[i], "--steer")) steer = std::strtof(argv[i + 1], nullptr);
        else if (!std::strcmp(argv[i], "--layout")) layout = argv[i + 1];
        else if (!std::strcmp(argv[i], "--timeline")) timelinePath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--record")) recordScript = argv[i + 1];
        else if (!std::strcmp(argv[i], "--assets")) assets = argv[i + 1];
        else {
            std::fprintf(stderr, "bench_peer: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    LogSink::get().setEcho(false);
    if (!recordScript.empty()) return record(assets, recordScript, timelinePath);
    std::vector<DriveFrame> timeline;
    if (!timelinePath.empty()) {
        std::string why;
        if (!readTimeline(timelinePath, timeline, why)) {
            std::fprintf(stderr, "bench_peer: %s\n", why.c_str());
            return 2;
        }
    }
    if (frames < 0) frames = timeline.empty() ? 7800 : static_cast<long long>(timeline.size());
    Runtime rt({assets, "", true});
    SettingsStore settings("");
    rt.scanBuild();
    Settings::setInt("level_number", level);
    if (!rt.loadSceneNow("GamePlay_A22")) {
        std::fprintf(stderr, "bench_peer: cannot load the gameplay scene at level %d\n", level);
        return 1;
    }
    rt.frame(1.0 / 60.0);
    if (!startMission(rt)) std::fprintf(stderr, "bench_peer: no mission controller; driving the scene as it is\n");
    for (int settle = 0; settle < 30; ++settle) rt.frame(1.0 / 60.0);  // every car on its wheels
    if (!layout.empty()) {
        int approximated = 0;
        std::ofstream(layout) << layoutJson(rt, level, approximated);
        if (approximated) std::fprintf(stderr, "bench_peer: %d shapes written as their bounding boxes\n", approximated);
    }
    VehicleController* car = drivenCar(rt);
    long long movingFrames = 0;
    double started = threadCpu();
    for (long long f = 0; f < frames; ++f) {
        // Where the on-screen pedal and wheel leave their values for the car's physics step; past
        // the timeline's end its last frame holds, as on the peer's side.
        DriveFrame now = timeline.empty() ? DriveFrame{pedal, steer}
                                          : timeline[std::min<size_t>(f, timeline.size() - 1)];
        Controlsvertical::SteeringEular = now.pedal;
        Controlshorizontal::SteeringEular = now.steer;
        rt.frame(1.0 / 60.0);
        movingFrames += moving(car);
    }
    double cpu = threadCpu() - started;
    Vec3 at = car ? car->gameObject().transform().position() : Vec3{};
    float kmh = car ? car->speed() * 3.6f : 0;
    std::printf("straddle level %d: %lld frames in %.4f CPU-s: %.0f frames/CPU-s, moving %lld of %lld frames "
                "(car at %.1f %.1f %.1f, %.0f km/h, %d errors)\n",
                level, frames, cpu, frames / cpu, movingFrames, frames, at.x, at.y, at.z, kmh,
                LogSink::get().errorCount());
    return 0;
}
