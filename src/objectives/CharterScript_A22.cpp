/*
 * Drives an object round a loop of waypoints, one step a frame. Each frame casts the obstacle ray
 * first and skips the whole step if it finds the named object, so position, heading and counter
 * all hold until the way is free.
 */
#include "objectives/CharterScript_A22.h"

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
    // Also catches a distance of almost 0, which would otherwise be divided by. With 10 to go and
    // a step of 2, the offset is scaled by 0.2.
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
    if (obstacleAhead()) return;
    move();
}

bool CharterScript_A22::obstacleAhead() {
    Vec3 origin = transform().position() + frontoffSets;
    if (!Physics::raycast(origin, transform().forward(), kObstacleReach, hit)) return false;
    GameObject* struck = hit.collider ? &hit.collider->gameObject() : hit.object;
    // Only the object of this name halts the follower; a hit on anything else counts as a free
    // way.
    return struck && struck->name() == kObstacleName;
}

void CharterScript_A22::move() {
    if (isCollideWithPoliceCar) return;
    if (Targets.empty()) throw SceneError("pathsGiven has no waypoints");
    // The counter is a registered field and can be set from outside, so it is checked before it is
    // used as an index.
    if (counter < 0 || counter >= static_cast<int>(Targets.size()))
        throw SceneError("counter " + std::to_string(counter) + " names no waypoint");
    GameObject& waypoint = need(Targets[static_cast<size_t>(counter)], "waypoint");
    Vec3 goal = waypoint.transform().position();
    Transform& t = transform();
    t.setPosition(moveTowards(t.position(), goal, speed * Time::delta()));
    // Read once: turning leaves the place as it is, so a second read would only recompute it.
    Vec3 now = t.position();
    // Aims at the waypoint's x and z but at the object's own height, so it turns without tilting
    // on slopes.
    t.lookAt({goal.x, now.y, goal.z});

    bool arrived = distance(now, goal) < kArrivedWithin;
    int last = static_cast<int>(Targets.size()) - 1;
    // The loop closes over two frames. With three waypoints, reaching number 2 sets isComplete and
    // leaves the counter at 2; the next frame finds the object still there, clears the flag and
    // sets the counter to 0.
    if (arrived && !isComplete) {
        if (counter == last) isComplete = true;
        else ++counter;
    } else if (isComplete && arrived) {
        isComplete = false;
        counter = 0;
    }
}

}  // namespace straddle
