#pragma once
// What the sound device does after the mixer has summed the channels: a synthesised engine
// voice is added, and a limiter keeps the sum under full scale. The channels are mixed at
// kBusGain, so the mixer's own sum (which clips hard at full scale) has headroom for several
// loud sounds at once; the limiter's make-up gain brings the level back, and its quick gain
// cut on peaks holds the output at kCeiling. Runs on the audio thread; the game thread only
// sets the engine voice's targets.

#include <atomic>
#include <cstdint>

namespace straddle::audio {

inline constexpr float kBusGain = 0.45f;  ///< every channel's volume is scaled by this
inline constexpr float kMakeUp = 1.9f;    ///< the limiter's gain before its ceiling
inline constexpr float kCeiling = 0.89f;  ///< -1 dBFS

/// The engine voice: firing frequency in Hz (0: silent), load 0..1, level 0..1.
struct EngineVoiceTargets {
    std::atomic<float> firingHz{0}, load{0}, level{0};
};
EngineVoiceTargets& engineVoice();

/// The bus's state on the audio thread: the engine voice's oscillator and the limiter's gain.
struct Bus {
    int rate = 44100;
    double phase = 0;          ///< of one firing, 0..1
    float hz = 0, load = 0, level = 0;  ///< smoothed towards the targets
    float rumble = 0;          ///< low-passed pulse train
    std::uint32_t noise = 22222;
    float gain = 1;            ///< the limiter's, 0..1

    /// One sample of the engine voice (mono, -1..1 at level 1).
    float engineSample(float targetHz, float targetLoad, float targetLevel);
    /// The limiter on one stereo frame, in place (full scale = 1).
    void limit(float& left, float& right);
    /// Processes interleaved signed 16-bit stereo samples in place.
    void process(std::int16_t* samples, int frames);
};

/// Mix_SetPostMix's callback; `bus` is the Bus.
void postMix(void* bus, std::uint8_t* stream, int bytes);

}  // namespace straddle::audio
