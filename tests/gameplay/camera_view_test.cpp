// What the driving camera shows while each level is driven as planned: at the start the car and
// the road ahead are in the picture with nothing in front of them and no fence between the
// camera and the car; after a hand-over the next car is in the picture within a few frames;
// while a car stands over a parked one, its body is in the picture, not hidden by the parked car.
#include <cmath>
#include <map>
#include <set>

#include "gameplay/scenario_frames.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace straddle {
namespace {

constexpr float kAhead = 12;            // m ahead of the car: the road it is about to take
constexpr float kFenceHeight = 1.0f;    // m: a ray this high meets every fence and barrier
constexpr float kFootprint = 3.0f;      // m: what is closer to the car is under or beside it
constexpr int kStartFrames = 30;        // frames after the controls show that the start is judged
constexpr int kHandOverFrames = 2;      // the next car is in the picture this many frames on

struct View {
    Vec3 eye, forward, right, up;
    float tanHalf = 0, aspect = 16.0f / 9.0f;
    const GameObject* vehicle = nullptr;  // the driven vehicle's root

    bool inPicture(Vec3 p) const {
        Vec3 d = p - eye;
        float z = dot(d, forward);
        if (z < 0.3f) return false;
        return std::abs(dot(d, up)) < tanHalf * z && std::abs(dot(d, right)) < tanHalf * aspect * z;
    }
    /// Nothing solid but the vehicle itself between the eye and `p`.
    bool seen(Vec3 p) const { return Physics::clearDistance(eye, p, vehicle, 0) >= distance(eye, p) - 0.05f; }
    bool shows(Vec3 p) const { return inPicture(p) && seen(p); }
};

const GameObject* rootOf(const GameObject* o) {
    while (o && o->parent()) o = o->parent();
    return o;
}

/// The view the player has now, or none while the driving camera does not draw.
std::optional<View> drivingView() {
    Camera* cam = testing::drawingCamera();
    if (!cam) return std::nullopt;
    auto* follow = cam->gameObject().getComponent<CameraController>();
    if (!follow || !follow->enabled() || !follow->target || follow->mode != CameraController::Mode::SmoothFollow)
        return std::nullopt;
    const Transform& t = cam->transform();
    View v{t.position(), t.forward(), t.right(), t.up()};
    v.tanHalf = std::tan(cam->fieldOfView * 0.5f * kDegToRad);
    v.vehicle = rootOf(follow->target);
    return v;
}

/// The middle of the driven car's body (its first part with a model), raised or not.
Vec3 bodyOf(const GameObject* vehicle) {
    for (MeshRenderer* part : vehicle->getComponentsInChildren<MeshRenderer>()) {
        if (part->model.empty() || !part->gameObject().activeInHierarchy()) continue;
        const Transform& t = part->transform();
        auto* box = part->gameObject().getComponent<BoxCollider>();
        return box ? t.transformPoint(box->center) : t.position() + Vec3{0, 0.7f, 0};
    }
    return vehicle->transform().position() + Vec3{0, 0.7f, 0};
}

/// Something solid other than the vehicle that stands on the ground between it and the camera,
/// further from the vehicle than its own footprint (the camera is behind a fence).
bool fenceBetween(const View& v) {
    Vec3 car = v.vehicle->transform().position() + Vec3{0, kFenceHeight, 0};
    Vec3 ground{v.eye.x, car.y, v.eye.z};
    float span = distance(car, ground);
    if (span <= kFootprint) return false;
    return Physics::clearDistance(car, ground, v.vehicle, 0) < span - 0.05f &&
           Physics::clearDistance(ground, car, v.vehicle, 0) < span - kFootprint;
}

/// The parked car right under the vehicle, if it stands over one.
const GameObject* parkedUnder(const GameObject* vehicle) {
    Vec3 from = vehicle->transform().position() + Vec3{0, 4, 0};
    float reach = Physics::clearDistance(from, from - Vec3{0, 4, 0}, vehicle, 0);
    if (reach >= 3.9f) return nullptr;
    RaycastHit hit;
    if (!Physics::raycast(from + Vec3{0, -reach + 0.01f, 0}, {0, -1, 0}, 0.5f, hit)) return nullptr;
    for (const GameObject* o = hit.object; o; o = o->parent())
        if (o->name().rfind("Parked", 0) == 0) return o;
    return nullptr;
}

class CameraView : public testing::RuntimeTest, public ::testing::WithParamInterface<int> {
protected:
    struct Seen { long long first = 0; int frames = 0; };
    std::map<std::string, Seen> faults;  ///< what went wrong: on which frame first, on how many
    void fault(long long frame, const std::string& what) {
        Seen& s = faults[what];
        if (s.frames++ == 0) s.first = frame;
    }
};

TEST_P(CameraView, ShowsTheCarAndTheWayAtTheStartAfterAHandOverAndOverAParkedCar) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d_drive.txt", GetParam());
    long long controlsAt = -1, handOverAt = -1;
    const GameObject* lastVehicle = nullptr;
    int straddled = 0;
    testing::playScenario(rt_, temp_.path().string(), name, [&](long long frame) {
        GameObject* controls = Find::byName("GameControls");
        if (controlsAt < 0 && controls && controls->activeInHierarchy()) controlsAt = frame;
        std::optional<View> v = drivingView();
        if (!v || controlsAt < 0) return;
        const Transform& car = v->vehicle->transform();
        Vec3 middle = car.position() + Vec3{0, 0.5f, 0};
        if (frame - controlsAt <= kStartFrames) {
            Vec3 ahead = middle + Vec3{car.forward().x, 0, car.forward().z}.normalized() * kAhead;
            if (!v->shows(middle)) fault(frame, "the car is not in the picture at the start");
            if (!v->shows(ahead)) fault(frame, "the road ahead is not in the picture at the start");
            if (fenceBetween(*v)) fault(frame, "the camera starts behind a fence");
        }
        if (lastVehicle && v->vehicle != lastVehicle) handOverAt = frame;
        lastVehicle = v->vehicle;
        if (handOverAt >= 0 && frame - handOverAt >= kHandOverFrames && frame - handOverAt < 90 &&
            !v->shows(bodyOf(v->vehicle)))
            fault(frame, "the next car is not in the picture after the hand-over");
        if (parkedUnder(v->vehicle)) {
            ++straddled;
            if (!v->shows(bodyOf(v->vehicle))) fault(frame, "the car is hidden while it stands over a parked car");
        }
    });
    EXPECT_GE(controlsAt, 0) << "the drive never started";
    for (auto& [what, seen] : faults)
        ADD_FAILURE() << what << ": from frame " << seen.first << ", on " << seen.frames << " frames";
    // Every car level's drive stands over parked cars (the truck's 1, 5, 8, 12 and the ship's 3
    // and 10 never do).
    bool carLevel = std::set<int>{1, 3, 5, 8, 10, 12}.count(GetParam()) == 0;
    if (carLevel) EXPECT_GT(straddled, 30) << "never over a parked car";
}

INSTANTIATE_TEST_SUITE_P(Levels, CameraView, ::testing::Range(0, 14), [](const auto& info) {
    return "level_" + std::to_string(info.param);
});

}  // namespace
}  // namespace straddle
