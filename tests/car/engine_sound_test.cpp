// The engine's revs follow the road speed through the gears over a real range, the sound
// device's bus keeps any sum under its ceiling, and the engine is heard only in play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "car/EngineSound.h"
#include "car_fixture.h"
#include "engine/audio_bus.h"
#include "gameplay/missionstart_A22.h"
#include "platform/engine.h"

namespace straddle {
namespace {

struct Revs {
    std::vector<float> rpm;
    std::vector<int> gear;
};

// Full throttle from rest to `top` m/s at 2.5 m/s², a sample every 1/60 s.
Revs accelerate(float top) {
    Gearbox box;
    Revs run;
    for (float v = 0; v < top; v += 2.5f / 60) {
        box.step(v, 1, 1.0f / 60);
        run.rpm.push_back(box.rpm);
        run.gear.push_back(box.gear);
    }
    return run;
}

TEST(EngineSound, RevsClimbInEachGearAndDropAtEachChangeUp) {
    Revs run = accelerate(24);
    EXPECT_GE(run.gear.back(), 4);
    float low = *std::min_element(run.rpm.begin() + 60, run.rpm.end());
    float high = *std::max_element(run.rpm.begin(), run.rpm.end());
    EXPECT_GT(high, 4500);  // a real range: not 95 to 110 Hz of one drone
    EXPECT_LT(low, 3500);
    int changes = 0;
    for (size_t i = 1; i < run.gear.size(); ++i)
        if (run.gear[i] > run.gear[i - 1]) {
            ++changes;
            // half a second after a change up, the revs stand well below where they were
            size_t after = std::min(run.gear.size() - 1, i + 30);
            EXPECT_LT(run.rpm[after], run.rpm[i - 1] * 0.85f) << "change " << changes;
        }
    EXPECT_GE(changes, 3);
}

TEST(EngineSound, SlowingDownChangesDownAgain) {
    Gearbox box;
    for (float v = 0; v < 24; v += 2.5f / 60) box.step(v, 1, 1.0f / 60);
    ASSERT_GE(box.gear, 4);
    for (float v = 24; v > 2; v -= 3.0f / 60) box.step(v, 0, 1.0f / 60);
    EXPECT_EQ(box.gear, 1);
    EXPECT_LT(box.rpm, 2500);
}

TEST(EngineSound, IdleAtRestAndTheThrottleRevsItThere) {
    struct Case { float speed, pedal, atLeast, atMost; };
    const Case cases[] = {{0, 0, 800, 900}, {0, 1, 3000, 3600}, {0, -1, 3000, 3600}, {6, 0, 1500, 4000}};
    for (const Case& c : cases) {
        Gearbox box;
        for (int k = 0; k < 120; ++k) box.step(c.speed, c.pedal, 1.0f / 60);
        EXPECT_GE(box.rpm, c.atLeast) << c.speed << " m/s, pedal " << c.pedal;
        EXPECT_LE(box.rpm, c.atMost) << c.speed << " m/s, pedal " << c.pedal;
        EXPECT_NEAR(box.load, std::abs(c.pedal), 0.05f);
    }
}

TEST(EngineSound, TheLoadLiftsDuringAChange) {
    Gearbox box;
    float v = 0;
    while (box.gear == 1) box.step(v += 0.05f, 1, 1.0f / 60);
    box.step(v, 1, 1.0f / 60);
    EXPECT_LT(box.load, 0.9f);
}

TEST(AudioBus, NothingPassesTheCeilingAndQuietSoundsKeepTheirLevel) {
    audio::engineVoice().level = 0;
    struct Case { float in; float out; };  // one channel's sample in, what comes out
    const Case cases[] = {{0.1f, 0.1f * audio::kMakeUp}, {0.3f, 0.3f * audio::kMakeUp}};
    for (const Case& c : cases) {
        audio::Bus bus;
        std::vector<std::int16_t> frames(2 * 4410, static_cast<std::int16_t>(c.in * 32767));
        bus.process(frames.data(), 4410);
        EXPECT_NEAR(frames.back() / 32767.0f, c.out, 0.002f) << c.in;
    }
    // the mixer's sum at full scale for a second, then quiet: held at the ceiling, never over
    audio::Bus bus;
    std::vector<std::int16_t> loud(2 * 44100);
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = (i / 2) % 50 < 25 ? 32767 : -32768;
    bus.process(loud.data(), 44100);
    int over = 0;
    for (std::int16_t s : loud) over += std::abs(s / 32767.0f) > audio::kCeiling + 0.001f;
    EXPECT_EQ(over, 0);
    EXPECT_GT(std::abs(loud.back() / 32767.0f), audio::kCeiling - 0.01f);
}

TEST(AudioBus, TheEngineVoiceSoundsOnlyWithALevel) {
    audio::Bus bus;
    float loudest = 0;
    for (int i = 0; i < 4410; ++i) loudest = std::max(loudest, std::abs(bus.engineSample(50, 0.5f, 0)));
    EXPECT_EQ(loudest, 0);
    for (int i = 0; i < 4410; ++i) loudest = std::max(loudest, std::abs(bus.engineSample(50, 0.5f, 0.7f)));
    EXPECT_GT(loudest, 0.05f);
    EXPECT_LT(loudest, 1.0f);
}


// The engine heard from the car in play: silent behind the mission dialog and while time stands
// still (a pause, a result), heard again when play goes on.
class EngineInPlay : public testing::CarTest {
protected:
    EngineInPlay() {
        missionstart_A22::again = false;  // the mission has started
        loadObjects(R"([
          {"id": "car0", "name": "car0", "components": [{"type": "RigidBody", "useGravity": false},
            {"type": "VehicleController"}]},
          {"id": "vm", "name": "VManager", "tag": "VManager", "components": [
            {"type": "VehicleManager", "vehicles": ["#car0"], "ourvehicles": ["#car0"]},
            {"type": "Vechiclemmobileinputs"}, {"type": "StandardInput"}]},
          {"id": "engine", "name": "Engine", "components": [{"type": "EngineSound", "manager": "#vm"}]}])");
    }
    ~EngineInPlay() override {
        Time::setScale(1);
        missionstart_A22::again = true;
    }
    static bool heard() { return audio::engineVoice().level.load() > 0 && audio::engineVoice().firingHz.load() > 0; }
};

TEST_F(EngineInPlay, IsHeardInPlayAndFallsSilentWhileTimeStandsStillOrBeforeTheStart) {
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

}  // namespace
}  // namespace straddle
