#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace straddle {

namespace {

constexpr float kOrbitDegreesPerPixel = 0.3f;
constexpr float kOrbitWallGap = 0.2f;  ///< m kept between the camera and what blocks the orbit
constexpr float kPivotRise = 2.2f;     ///< m above the target (over a parked car's roof) that the view is kept clear from
constexpr float kMinReach = 0.6f;      ///< m: closer than this the camera would sit in the vehicle
constexpr float kReachReturnRate = 2.5f;  ///< per second, back out once the way is clear
constexpr float kSeatReach = 4.0f;     ///< m: a point on the vehicle this close is a seat
constexpr float kMaxGlide = 40.0f;     ///< m: a new target further off than this is cut to, not glided to
constexpr float kLowSight = 1.0f;      ///< m above the target: the height of fences and kerbs the view stays in front of
constexpr float kOwnFootprint = 3.0f;  ///< m from the target: what stands this close is under or beside it (a straddled car)
constexpr float kLookAheadSeconds = 0.6f;  ///< the view looks where the vehicle will be this much later
constexpr float kMaxLookAhead = 6.0f;      ///< m, at most
constexpr float kMotionRate = 3.0f;        ///< per second: how fast the motion the view reads follows the vehicle's
constexpr float kRiseRate = 3.0f;          ///< per second: the view climbs and sinks with the vehicle's body

float yawOf(const Transform& t) {
    Vec3 f = t.forward();
    f.y = 0;
    return f.length() < 1e-4f ? 0.0f : std::atan2(f.x, f.z) * kRadToDeg;
}


bool isWithin(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

const GameObject* rootOf(const GameObject* o) {
    while (o && o->parent()) o = o->parent();
    return o;
}

float smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

STRADDLE_REGISTER(CameraController) {
    type.field("mode", &CameraController::mode);
    type.field("target", &CameraController::target);
    type.field("fixedPositionTarget", &CameraController::fixedPositionTarget);
    type.field("followDistance", &CameraController::followDistance);
    type.field("followHeight", &CameraController::followHeight);
    type.field("followRotationDamping", &CameraController::followRotationDamping);
    type.field("followHeightDamping", &CameraController::followHeightDamping);
    type.field("orbitDistance", &CameraController::orbitDistance);
    type.field("orbitMinDistance", &CameraController::orbitMinDistance);
    type.field("orbitMinVerticalAngle", &CameraController::orbitMinVerticalAngle);
    type.field("orbitMaxVerticalAngle", &CameraController::orbitMaxVerticalAngle);
    type.field("orbitYaw", &CameraController::orbitYaw);
    type.field("orbitPitch", &CameraController::orbitPitch);
    type.field("followMaxLag", &CameraController::followMaxLag);
    type.field("distanceScale", &CameraController::distanceScale);
    type.field("blendSeconds", &CameraController::blendSeconds);
    type.field("clearance", &CameraController::clearance);
    type.operation("resetSmoothFollow", &CameraController::resetSmoothFollow);
}

void CameraController::resetSmoothFollow() { snapNext_ = true; }

void CameraController::shake(float seconds, float metres) {
    shakeLeft_ = shakeTotal_ = std::max(seconds, 0.0f);
    shakeMetres_ = metres;
}

void CameraController::onLateUpdate() {
    if (!target) return;
    const float dt = Time::delta();
    // A new target (the next car of a stage) or a new mode (the view of a crash) is glided to
    // from where the view is now.
    bool changed = lastTarget_ && (target != lastTarget_ || mode != lastMode_);
    if (changed && blendSeconds > 0) {
        blendPosition_ = transform().position();
        blendRotation_ = transform().rotation();
        blendLeft_ = blendSeconds;
    }
    if (target != lastTarget_) forgetVehicle();
    lastTarget_ = target;
    lastMode_ = mode;
    switch (mode) {
        case Mode::SmoothFollow: smoothFollow(dt); break;
        case Mode::FixedPosition: fixedPosition(); break;
        case Mode::Orbit: orbit(); break;
    }
    // A target far off (the next level's car, across the map) is cut to: a glide would sweep
    // the view over everything between.
    if (blendLeft_ > 0 && distance(blendPosition_, transform().position()) > kMaxGlide) blendLeft_ = 0;
    blendFrom(dt);
    applyShake(dt);
}

void CameraController::smoothFollow(float dt) {
    const Transform& t = target->transform();
    float wantedYaw = yawOf(t);
    followVehicle(dt);
    // While the vehicle stands up over a parked car the view climbs with its body, so that it
    // looks over the parked car at the vehicle and the road beyond, not at the parked car.
    float wantedHeight = t.position().y + followHeight * distanceScale + rise_;
    if (snapNext_) {
        yaw_ = wantedYaw;
        yawRate_ = 0;
        height_ = wantedHeight;
        shownReach_ = -1;
        snapNext_ = false;
    } else {
        // A critically damped spring on the heading: it settles without swinging past the car.
        // Its natural frequency is twice the damping, so a steady turn trails as far as the
        // plain damped follow did; the lag limit holds the car's facing in view on a sharp corner.
        float omega = 2 * followRotationDamping;
        float error = deltaAngle(yaw_, wantedYaw);
        yawRate_ += (omega * omega * error - 2 * omega * yawRate_) * dt;
        yaw_ += yawRate_ * dt;
        float lag = deltaAngle(yaw_, wantedYaw);
        if (std::abs(lag) > followMaxLag) {
            yaw_ = wantedYaw - std::copysign(followMaxLag, lag);
            if (yawRate_ * lag < 0) yawRate_ = 0;
        }
        height_ = height_ + (wantedHeight - height_) * std::clamp(followHeightDamping * dt, 0.0f, 1.0f);
    }
    Vec3 behind = Quat::euler(0, yaw_, 0) * Vec3{0, 0, -followDistance * distanceScale};
    Vec3 pos = t.position() + behind;
    pos.y = height_;
    Vec3 pivot = t.position() + Vec3{0, kPivotRise + rise_, 0};
    transform().setPosition(keepInView(pivot, pos, dt));
    // A little ahead of where the vehicle goes, at its body's height.
    lookPoint_ = t.position() + Vec3{0, rise_, 0} + lookAhead_;
    transform().lookAt(lookPoint_);
}

void CameraController::forgetVehicle() {
    bodies_.clear();
    const GameObject* root = target ? rootOf(target) : nullptr;
    if (root)
        for (BoxCollider* box : root->getComponentsInChildren<BoxCollider>())
            if (!box->trigger()) bodies_.push_back(box);
    restingTop_ = -1;
    rise_ = 0;
    motion_ = {};
    lookAhead_ = {};
    hasLastPosition_ = false;
}

float CameraController::vehicleTop() const {
    float top = -1e30f;
    for (BoxCollider* box : bodies_) {
        if (!box->gameObject().activeInHierarchy()) continue;
        const Transform& at = box->transform();
        top = std::max(top, at.transformPoint(box->center).y + 0.5f * std::abs(box->size.y * at.lossyScale().y));
    }
    return top;
}

void CameraController::followVehicle(float dt) {
    Vec3 now = target->transform().position();
    float ease = std::clamp(kMotionRate * dt, 0.0f, 1.0f);
    if (hasLastPosition_ && dt > 0) {
        Vec3 velocity = (now - lastPosition_) * (1.0f / dt);
        velocity.y = 0;
        motion_ = lerp(motion_, velocity, ease);
    }
    lastPosition_ = now;
    hasLastPosition_ = true;
    Vec3 ahead = motion_ * kLookAheadSeconds;
    if (ahead.length() > kMaxLookAhead) ahead = ahead.normalized() * kMaxLookAhead;
    lookAhead_ = ahead;
    // The body's top above its lowest seen: how far the vehicle stands up now.
    if (bodies_.empty()) return;
    float top = vehicleTop() - now.y;
    if (restingTop_ < 0 || top < restingTop_) restingTop_ = std::max(top, 0.0f);
    float wantedRise = std::max(top - restingTop_, 0.0f);
    rise_ += (wantedRise - rise_) * std::clamp(kRiseRate * dt, 0.0f, 1.0f);
}

float CameraController::lowSightReach(Vec3 pivot, Vec3 wanted) const {
    // Along the ground, from the camera's place towards the vehicle: a fence or a barrier found
    // on the way, further from the vehicle than its own footprint, stands between them, and
    // the view comes in to the vehicle's side of it.
    Vec3 base = target->transform().position() + Vec3{0, kLowSight, 0};
    Vec3 ground{wanted.x, base.y, wanted.z};
    Vec3 across = base - ground;
    float span = across.length();
    if (span <= kOwnFootprint) return -1;
    float fromCamera = Physics::clearDistance(ground, base, rootOf(target), 0);
    float fromVehicle = span - fromCamera;
    if (fromCamera >= span - 1e-3f || fromVehicle <= kOwnFootprint) return -1;
    // The share of the way out that stays in front of it, applied to the view's own way.
    float share = std::max(fromVehicle - clearance, 0.0f) / span;
    return share * (wanted - pivot).length();
}

Vec3 CameraController::keepInView(Vec3 pivot, Vec3 wanted, float dt) {
    Vec3 way = wanted - pivot;
    float full = way.length();
    if (full < 1e-4f) return wanted;
    float clear = std::max(Physics::clearDistance(pivot, wanted, rootOf(target), clearance), 0.0f);
    float low = lowSightReach(pivot, wanted);
    if (low >= 0) clear = std::min(clear, low);
    // In at once (never behind a wall for a frame), out again gently (no popping back and
    // forth while a post slides past).
    if (shownReach_ < 0 || clear <= shownReach_) shownReach_ = clear;
    else shownReach_ += (clear - shownReach_) * std::clamp(kReachReturnRate * dt, 0.0f, 1.0f);
    shownReach_ = std::min(shownReach_, full);
    return pivot + way * (std::max(shownReach_, std::min(kMinReach, clear)) / full);
}

void CameraController::blendFrom(float dt) {
    if (blendLeft_ <= 0) return;
    blendLeft_ = std::max(blendLeft_ - dt, 0.0f);
    float k = smoothstep(1 - blendLeft_ / std::max(blendSeconds, 1e-4f));
    transform().setPosition(lerp(blendPosition_, transform().position(), k));
    // Following, the glide keeps its eyes on the new vehicle all the way (the next car of a
    // stage is in view from the first frame); other views turn as they move.
    if (mode == Mode::SmoothFollow) transform().lookAt(lookPoint_);
    else transform().setRotation(nlerp(blendRotation_, transform().rotation(), k));
}

void CameraController::applyShake(float dt) {
    if (shakeLeft_ <= 0) return;
    shakeLeft_ = std::max(shakeLeft_ - dt, 0.0f);
    shakeClock_ += dt;
    // Two incommensurate wobbles per axis: it reads as a knock, and it is the same every run.
    float fade = shakeLeft_ / std::max(shakeTotal_, 1e-4f);
    float a = shakeMetres_ * fade;
    Vec3 offset{std::sin(shakeClock_ * 71.0f) * a, std::sin(shakeClock_ * 53.0f + 1.3f) * a * 0.7f,
                std::sin(shakeClock_ * 61.0f + 2.1f) * a * 0.5f};
    transform().setPosition(transform().position() + transform().rotation() * offset);
}

void CameraController::fixedPosition() {
    if (!fixedPositionTarget) {
        smoothFollow(Time::delta());
        return;
    }
    const Transform& at = fixedPositionTarget->transform();
    transform().setPosition(at.position());
    // A point on the vehicle itself close to it (a driver's seat) looks where it faces; a point
    // in the world, or one held far off the vehicle (a view of a crash), looks at the vehicle.
    bool seat = isWithin(fixedPositionTarget, rootOf(target)) &&
                distance(at.position(), target->transform().position()) <= kSeatReach;
    if (seat)
        transform().setRotation(at.rotation());
    else
        transform().lookAt(target->transform().position());
}

void CameraController::orbit() {
    // A drag turns the orbit.
    bool dragging = false;
    for (const Touch& touch : Input::touches()) {
        if (dragTouch_ < 0 && touch.phase == TouchPhase::Began) dragTouch_ = touch.id;
        if (touch.id != dragTouch_) continue;
        dragging = touch.phase != TouchPhase::Ended;
        if (touch.phase == TouchPhase::Moved) {
            orbitYaw += (touch.position.x - dragLast_.x) * kOrbitDegreesPerPixel;
            orbitPitch -= (touch.position.y - dragLast_.y) * kOrbitDegreesPerPixel;
        }
        dragLast_ = touch.position;
    }
    if (!dragging) dragTouch_ = -1;
    orbitPitch = std::clamp(orbitPitch, orbitMinVerticalAngle, orbitMaxVerticalAngle);

    Vec3 centre = target->transform().position();
    Vec3 back = Quat::euler(orbitPitch, orbitYaw, 0) * Vec3{0, 0, -1};
    float minDistance = std::clamp(orbitMinDistance, 0.0f, orbitDistance);
    float distance = orbitDistance;
    // Something between the vehicle and the camera pulls the camera in, never closer than the
    // minimum distance; the vehicle's own colliders are looked through.
    RaycastHit hit;
    float travelled = 0;
    for (int tries = 0; tries < 4 && travelled < orbitDistance; ++tries) {
        if (!Physics::raycast(centre + back * travelled, back, orbitDistance - travelled, hit)) break;
        if (isWithin(hit.object, target)) {
            travelled += hit.distance + 0.01f;
            continue;
        }
        distance = std::clamp(travelled + hit.distance - kOrbitWallGap, minDistance, orbitDistance);
        break;
    }
    transform().setPosition(centre + back * distance);
    transform().lookAt(centre);
}

}  // namespace straddle
