// Billboard particles: how many live, for how long, and the dust a braking car raises.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "support/runtime_fixture.h"

namespace straddle::testing {
namespace {

// Runs emitters in scenes loaded from JSON and reads their live particle lists and emitting flags,
// without drawing. The first test steps time until the count settles, then stops the emitter and
// watches it run dry. The second sets a car's velocity and inputs, runs one frame and looks at
// whether BrakeDust has switched the emitter on.
class ParticlesTest : public RuntimeTest {};

TEST_F(ParticlesTest, AnEmitterKeepsRateTimesLifetimeAliveAndTheyRiseFadeAndDie) {
    loadObjects(R"([{"id": "e", "name": "Emitter", "components": [{"type": "ParticleEmitter", "emitting": true,
        "rate": 30, "lifetime": 0.5, "speed": 2, "spread": 0.5, "gravity": 0, "maxParticles": 100}]}])");
    auto* e = Find::byName("Emitter")->getComponent<ParticleEmitter>();
    // Twice the lifetime, so particles are already dying as fast as they are born.
    seconds(1);
    EXPECT_NEAR(static_cast<int>(e->particles().size()), 15, 1);  // 30 a second, half a second each
    for (const auto& p : e->particles()) {
        // The newest particles may hardly have moved yet, so they are left out.
        if (p.age > 0.05f) {
            EXPECT_GT(p.position.y, 0) << "thrown up";
        }
        EXPECT_LT(p.age, 0.5f);
    }
    e->emitting = false;
    // Longer than the 0.5 lifetime, so even the last particle born has died.
    seconds(0.6);
    EXPECT_TRUE(e->particles().empty());
    // A burst works with emitting off, and its particles are there at once, with no frame in
    // between.
    e->burst(500);
    EXPECT_EQ(e->particles().size(), 100u) << "never more than maxParticles";
}

TEST_F(ParticlesTest, DustRisesOnlyWhileTheCarBrakesHardAboveTheLeastSpeed) {
    loadObjects(R"([
        {"id": "car", "name": "Car", "components": [{"type": "RigidBody", "mass": 1000, "useGravity": false},
            {"type": "BoxCollider", "size": [1.8, 1, 4]}, {"type": "VehicleController"}], "children": [
            {"id": "dust", "name": "Dust", "components": [{"type": "ParticleEmitter"},
                {"type": "BrakeDust", "vehicle": "#car", "minSpeed": 4}]}]}])");
    auto* car = Find::byName("Car")->getComponent<VehicleController>();
    auto* body = Find::byName("Car")->getComponent<RigidBody>();
    auto* dust = Find::byName("Dust")->getComponent<ParticleEmitter>();
    struct Case { float speed, throttle, brake; bool dusty; };
    // Throttle against the direction of travel counts as braking, forwards or in reverse. No dust
    // comes from throttle along the travel, from speed 2 under the minimum of 4, or from a light
    // -0.3.
    for (Case c : {Case{10, -1, 0, true}, Case{10, 0, 1, true}, Case{-10, 1, 0, true}, Case{10, 1, 0, false},
                   Case{2, -1, 0, false}, Case{10, -0.3f, 0, false}}) {
        // Velocity and both inputs are set afresh, so nothing carries over from the case before.
        body->setVelocity({0, 0, c.speed});
        car->throttleInput = c.throttle;
        car->brakeInput = c.brake;
        frames(1);
        EXPECT_EQ(dust->emitting, c.dusty) << "speed " << c.speed << " throttle " << c.throttle << " brake " << c.brake;
    }
}

}  // namespace
}  // namespace straddle::testing
