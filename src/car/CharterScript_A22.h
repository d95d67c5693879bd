#pragma once
// The path follower: moves its object along the children of `pathsGiven`, in child order, at
// `speed` world units per second, facing each waypoint horizontally; after the last waypoint it
// heads straight back to the first and loops. It stands still while a ray of 6 m straight ahead
// (from the object's position plus `frontoffSets`) touches the object named
// "pasted__polySurface1". When that has lasted `kGiveWayAfter`, it backs off `kBackOff` along the way it
// came (as far as there is room behind it) and stands there `kGiveWayAfter` more, leaving the player
// room to drive on.
// Opponent cars move with it; their elevation controller switches it.

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace straddle {

class CharterScript_A22 : public Component {
    STRADDLE_COMPONENT(CharterScript_A22)
    static constexpr float kObstacleReach = 6;     ///< m ahead that the obstacle ray looks
    static constexpr float kArrivedWithin = 0.1f;  ///< m from a waypoint that counts as reached
    static constexpr const char* kObstacleName = "pasted__polySurface1";
    static constexpr float kGiveWayAfter = 5;      ///< s of waiting before it backs off
    static constexpr float kBackOff = 4;           ///< m it backs off, at half its speed

    float speed = 0;                    ///< m/s
    GameObject* pathsGiven = nullptr;   ///< parent of the waypoints; needs at least one child
    std::vector<GameObject*> Targets;   ///< the waypoints, taken from pathsGiven before the first frame
    int counter = 0;                    ///< waypoint being approached
    bool isComplete = false;            ///< the last waypoint has been reached
    Vec3 frontoffSets{};                ///< world offset from the position to the ray's origin
    bool isCollideWithPoliceCar = false;  ///< set in the editor only: stands still
    RaycastHit hit;                     ///< the last obstacle ray's result

    void onStart() override;
    void onUpdate() override;

private:
    bool obstacleAhead();
    void move();
    bool backOff();
    float waited_ = 0;    ///< s stood still for the player's car
    float backLeft_ = 0;  ///< m still to back off
    float standLeft_ = 0; ///< s still to stand after backing off
};

}  // namespace straddle
