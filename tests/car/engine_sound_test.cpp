// The engine heard from the car in play: silent while time stands still, and a load that the
// pedal moves more than the speed does.
#include <gtest/gtest.h>

#include "car/EngineSound.h"
#include "car_fixture.h"
#include "gameplay/missionstart_A22.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace straddle {
namespace {

class Engine : public testing::CarTest {
protected:
    Engine() {
        missionstart_A22::again = false;  // the mission has started
        loadObjects(R"([
          {"id": "car0", "name": "car0", "components": [{"type": "RigidBody", "useGravity": false},
            {"type": "VehicleController"}]},
          {"id": "vm", "name": "VManager", "tag": "VManager", "components": [
            {"type": "VehicleManager", "vehicles": ["#car0"], "ourvehicles": ["#car0"]},
            {"type": "Vechiclemmobileinputs"}, {"type": "StandardInput"}, {"type": "VehicleTelemetry"}]},
          {"id": "idle", "name": "Idle", "components": [{"type": "AudioSource", "clip": "engine", "loop": true}]},
          {"id": "rev", "name": "Rev", "components": [{"type": "AudioSource", "clip": "engine_rev", "loop": true}]},
          {"id": "engine", "name": "Engine", "components": [{"type": "EngineSound", "idle": "#idle",
            "revving": "#rev", "manager": "#vm"}]}])");
    }
    ~Engine() override {
        Time::setScale(1);
        missionstart_A22::again = true;
    }
    bool heard() { return part<AudioSource>("idle").isPlaying() || part<AudioSource>("rev").isPlaying(); }
};

TEST_F(Engine, IsHeardInPlayAndFallsSilentWhileTimeStandsStill) {
    frames(2);
    EXPECT_TRUE(heard());
    Time::setScale(0);  // a pause or a result dialog
    frames(1);
    EXPECT_FALSE(heard());
    Time::setScale(1);
    frames(1);
    EXPECT_TRUE(heard());
    missionstart_A22::again = true;  // behind the mission dialog
    frames(1);
    EXPECT_FALSE(heard());
}

TEST(EngineLoad, ThePedalWeighsMoreThanTheSpeedAndTogetherTheyReachFull) {
    EngineSound sound;  // top speed 20 m/s
    float pedalOnly = sound.load(1, 0), speedOnly = sound.load(0, sound.topSpeed);
    EXPECT_GT(pedalOnly, 0.5f) << "pressing the gas is heard at once";
    EXPECT_GT(speedOnly, 0.0f);
    EXPECT_GT(pedalOnly, speedOnly);
    EXPECT_NEAR(pedalOnly + speedOnly, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(sound.load(1, sound.topSpeed), 1.0f);
    EXPECT_FLOAT_EQ(sound.load(-1, -2 * sound.topSpeed), 1.0f) << "reversing fast is as loud";
    EXPECT_FLOAT_EQ(sound.load(0, 0), 0.0f);
    EXPECT_NEAR(sound.load(0, sound.topSpeed / 2), speedOnly / 2, 1e-5f);
}

}  // namespace
}  // namespace straddle
