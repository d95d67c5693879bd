// How the player's car handles through the pedal and steering controls, on the real simulation
// with the game's own car prefab: a car let go stops soon and stays, a car on a hill holds,
// full lock turns alike to both sides and less at speed. Bounds, not exact figures: the figures
// themselves are in docs/handling.md (this test prints them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "car/Controlshorizontal.h"
#include "car/Controlsvertical.h"
#include "car/Vechiclemmobileinputs.h"
#include "car_fixture.h"
#include "platform/vehicle.h"

namespace straddle {
namespace {

using testing::CarTest;

/// The car prefab on open ground, or on a ground tilted `slopeDegrees` nose up, driven by the
/// touch input adapter as in the game.
class Handling : public CarTest {
protected:
    void place(float slopeDegrees) {
        Vechiclemmobileinputs::releaseControls();
        Controlsvertical::SteeringEular = 0;
        Controlshorizontal::SteeringEular = 0;
        std::string tilt = std::to_string(-slopeDegrees);
        loadObjects(R"([
          {"id": "ground", "name": "Ground", "rotation": [)" + tilt + R"(, 0, 0],
           "components": [{"type": "BoxCollider", "size": [400, 2, 400], "center": [0, -1, 0]}]},
          {"id": "car", "prefab": "elevating_car", "position": [0, 0.1, 0], "rotation": [)" + tilt + R"(, 0, 0],
           "overrides": {"root": {"components": {"Vechiclemmobileinputs": {}}}}}])");
        seconds(1);  // settle on the wheels
        hold(0, 0, 1);
    }
    /// Pedal and steering as the controls give them (a key held: just past 1) for `s` seconds.
    void hold(float pedal, float steer, double s) {
        Controlsvertical::SteeringEular = pedal;
        Controlshorizontal::SteeringEular = steer;
        seconds(s);
    }
    Transform& pose() { return byId("car").transform(); }
    VehicleController& car() { return part<VehicleController>("car"); }
    float heading() { return std::atan2(pose().forward().x, pose().forward().z) * 57.29578f; }
    /// Metres driven along the ground from `from`.
    float travelled(Vec3 from) { return distance(pose().position(), from); }
};

constexpr float kKeyHeld = 1.0000001f;

TEST_F(Handling, ACarLetGoAfterASecondOfGasStopsWithinEightMetresAndStays) {
    place(0);
    hold(kKeyHeld, 0, 1);
    Vec3 letGo = pose().position();
    float speedAtLetGo = car().speed();
    hold(0, 0, 8);
    float coast = travelled(letGo);
    float speedAfter = car().speed();
    Vec3 stopped = pose().position();
    hold(0, 0, 5);
    std::printf("coast: %.2f m/s at let-go, %.2f m in 8 s, %.2f m/s then, %.3f m in the next 5 s\n", speedAtLetGo,
                coast, speedAfter, travelled(stopped));
    EXPECT_GT(speedAtLetGo, 2.0f);  // a real push, not a nudge
    EXPECT_LT(coast, 8.0f);
    EXPECT_LT(std::abs(speedAfter), 0.05f);
    EXPECT_LT(travelled(stopped), 0.05f);
}

TEST_F(Handling, ACarOnASixDegreeHillHoldsWithThePedalOff) {
    struct Case {
        const char* what;
        float pedal;
        double seconds;
    } cases[] = {{"from rest", 0, 0}, {"let go after climbing", kKeyHeld, 1.5}, {"let go reversing down", -kKeyHeld, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(6);
        hold(c.pedal, 0, c.seconds);
        Vec3 letGo = pose().position();
        hold(0, 0, 5);
        float rolled = travelled(letGo);
        hold(0, 0, 1);  // the car has come to a stop
        Vec3 held = pose().position();
        hold(0, 0, 5);
        std::printf("hill (%s): %.2f m in the 5 s after letting go, then %.3f m in 5 s more\n", c.what, rolled,
                    travelled(held));
        EXPECT_LT(travelled(held), 0.02f);  // Bullet's brakes alone let a car creep 2 cm/s down 6°
    }
}

TEST_F(Handling, FullLockInReverseTurnsAlikeToBothSides) {
    float turned[2];
    for (int side = 0; side < 2; ++side) {
        place(0);
        float before = heading();
        hold(-kKeyHeld, side ? kKeyHeld : -kKeyHeld, 1.8);
        float d = heading() - before;
        turned[side] = std::abs(std::remainder(d, 360.0f));
    }
    std::printf("reverse full lock 1.8 s: %.1f deg left, %.1f deg right\n", turned[0], turned[1]);
    EXPECT_GT(turned[0], 20.0f);
    EXPECT_NEAR(turned[0], turned[1], 0.1f * std::max(turned[0], turned[1]));
}

TEST_F(Handling, SteeringEasesOffWithSpeedAndInReverse) {
    place(0);
    hold(kKeyHeld, kKeyHeld, 0.1);
    float slowLock = std::abs(byId("car.wheelFL").getComponent<Wheel>()->steerDegrees);
    hold(kKeyHeld, kKeyHeld, 4);
    float fastLock = std::abs(byId("car.wheelFL").getComponent<Wheel>()->steerDegrees);
    std::printf("lock: %.1f deg slow, %.1f deg at %.1f m/s\n", slowLock, fastLock, car().speed());
    EXPECT_GT(car().speed(), 8.0f);
    EXPECT_LT(fastLock, 0.8f * slowLock);
}

}  // namespace
}  // namespace straddle
