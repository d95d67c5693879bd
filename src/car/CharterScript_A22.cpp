#include "car/CharterScript_A22.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"

namespace straddle {

STRADDLE_REGISTER(CharterScript_A22) {
    type.field("speed", &CharterScript_A22::speed);
    type.field("pathsGiven", &CharterScript_A22::pathsGiven);
    type.field("Targets", &CharterScript_A22::Targets);
    type.field("counter", &CharterScript_A22::counter);
    type.field("isComplete", &CharterScript_A22::isComplete);
    type.field("frontoffSets", &CharterScript_A22::frontoffSets);
    type.field("isCollideWithPoliceCar", &CharterScript_A22::isCollideWithPoliceCar);
}

namespace {

/// Steps from `from` towards `to` by at most `maxStep`, never past it.
Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float length = d.length();
    if (length <= maxStep || length < 1e-9f) return to;
    return from + d * (maxStep / length);
}

}  // namespace

void CharterScript_A22::onStart() {
    GameObject& path = need(pathsGiven, "pathsGiven");
    Targets = path.children();
    counter = 0;
}

void CharterScript_A22::onUpdate() {
    if (backOff()) return;
    if (obstacleAhead()) {
        // A player's car that stays on the way (lowered beside it, unable to pass) is not kept
        // waiting for ever: the opponent gives it room.
        waited_ += Time::delta();
        if (waited_ >= kGiveWayAfter) {
            waited_ = 0;
            // as far as there is room behind its tail (a car is about 4.2 m long)
            RaycastHit behind;
            Vec3 back = transform().forward() * -1.0f;
            Vec3 origin = transform().position() + back * 2.5f + Vec3{0, frontoffSets.y, 0};
            float room = Physics::raycast(origin, back, kBackOff + 0.5f, behind) ? behind.distance - 0.5f : kBackOff;
            if (room > 0.5f) {
                backLeft_ = room;
                standLeft_ = kGiveWayAfter;
                Log::info("opponent " + gameObject().name() + " backs off for the player's car");
            }
        }
        return;
    }
    waited_ = 0;
    move();
}

bool CharterScript_A22::backOff() {
    if (backLeft_ <= 0) {
        if (standLeft_ <= 0) return false;
        standLeft_ -= Time::delta();
        return true;
    }
    float step = std::min(backLeft_, 0.5f * speed * Time::delta());
    Transform& t = transform();
    t.setPosition(t.position() - t.forward() * step);
    backLeft_ -= step;
    if (speed <= 0) backLeft_ = 0;
    return true;
}

bool CharterScript_A22::obstacleAhead() {
    Vec3 origin = transform().position() + frontoffSets;
    if (!Physics::raycast(origin, transform().forward(), kObstacleReach, hit)) return false;
    GameObject* struck = hit.collider ? &hit.collider->gameObject() : hit.object;
    return struck && struck->name() == kObstacleName;
}

void CharterScript_A22::move() {
    if (isCollideWithPoliceCar) return;
    if (Targets.empty()) throw SceneError("pathsGiven has no waypoints");
    if (counter < 0 || counter >= static_cast<int>(Targets.size()))
        throw SceneError("counter " + std::to_string(counter) + " names no waypoint");
    GameObject& waypoint = need(Targets[static_cast<size_t>(counter)], "waypoint");
    Vec3 goal = waypoint.transform().position();
    Transform& t = transform();
    t.setPosition(moveTowards(t.position(), goal, speed * Time::delta()));
    // Read once: turning leaves the place as it is, so a second read would only recompute it.
    Vec3 now = t.position();
    t.lookAt({goal.x, now.y, goal.z});

    bool arrived = distance(now, goal) < kArrivedWithin;
    int last = static_cast<int>(Targets.size()) - 1;
    if (arrived && !isComplete) {
        if (counter == last) isComplete = true;
        else ++counter;
    } else if (isComplete && arrived) {
        isComplete = false;
        counter = 0;
    }
}

}  // namespace straddle
