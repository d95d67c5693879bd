#include "engine/audio_bus.h"

#include <algorithm>
#include <cmath>

namespace straddle::audio {

EngineVoiceTargets& engineVoice() {
    static EngineVoiceTargets targets;
    return targets;
}

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kGlideSeconds = 0.04f;    // the voice follows a new pitch this fast
constexpr float kReleaseSeconds = 0.12f;  // the limiter lets its gain back up this slowly
}  // namespace

float Bus::engineSample(float targetHz, float targetLoad, float targetLevel) {
    float follow = 1.0f - std::exp(-1.0f / (kGlideSeconds * static_cast<float>(rate)));
    hz += (targetHz - hz) * follow;
    load += (targetLoad - load) * follow;
    level += (targetLevel - level) * follow;
    if (level < 1e-4f || hz < 1) return 0;
    phase += hz / rate;
    if (phase >= 1) phase -= std::floor(phase);
    // Each firing is a sharp pulse that dies away; under load it is stronger and rougher.
    float p = static_cast<float>(phase);
    float pulse = std::exp(-p * (6 + 6 * load)) - 0.25f;
    noise = noise * 1664525u + 1013904223u;
    float grit = (static_cast<float>(noise >> 9) / 4194304.0f - 1) * (0.15f + 0.35f * load) * (1 - p);
    // A low-pass that opens with the revs and the load: deep at idle, brighter flat out.
    float cutoff = std::min(0.45f, (120 + 6 * hz + 900 * load) / rate);
    float a = 1 - std::exp(-2 * kPi * cutoff);
    rumble += (pulse + grit - rumble) * a;
    float body = std::sin(2 * kPi * p) * 0.5f + std::sin(kPi * p) * 0.3f;  // the half order: uneven firing
    return level * (0.8f * rumble + 0.35f * body);
}

void Bus::limit(float& left, float& right) {
    left *= kMakeUp;
    right *= kMakeUp;
    float peak = std::max(std::abs(left), std::abs(right));
    float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
    if (wanted < gain) gain = wanted;  // at once on a peak
    else gain += (wanted - gain) * (1 - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(rate))));
    left *= gain;
    right *= gain;
}

void Bus::process(std::int16_t* samples, int frames) {
    EngineVoiceTargets& t = engineVoice();
    float targetHz = t.firingHz.load(std::memory_order_relaxed);
    float targetLoad = t.load.load(std::memory_order_relaxed);
    float targetLevel = t.level.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i) {
        float engine = engineSample(targetHz, targetLoad, targetLevel) * kBusGain;
        float left = samples[2 * i] / 32768.0f + engine;
        float right = samples[2 * i + 1] / 32768.0f + engine;
        limit(left, right);
        samples[2 * i] = static_cast<std::int16_t>(std::lround(std::clamp(left, -1.0f, 1.0f) * 32767));
        samples[2 * i + 1] = static_cast<std::int16_t>(std::lround(std::clamp(right, -1.0f, 1.0f) * 32767));
    }
}

void postMix(void* bus, std::uint8_t* stream, int bytes) {
    static_cast<Bus*>(bus)->process(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

}  // namespace straddle::audio
