// The animator and the position tween: small keyframe players on game time.
#include <cmath>

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace straddle {

STRADDLE_REGISTER(Animator) {
    type.field("keys", &Animator::keys);
    type.field("loop", &Animator::loop);
    type.field("speed", &Animator::speed);
    type.field("time", &Animator::time);
    type.field("animatePosition", &Animator::animatePosition);
    type.field("animateRotation", &Animator::animateRotation);
}

namespace {

/// Linear interpolation through the keys that carry a channel; false when none does.
template <class Has, class Get>
bool sample(const std::vector<Keyframe>& keys, float t, Has has, Get get, Vec3& out) {
    const Keyframe* before = nullptr;
    for (const Keyframe& k : keys) {
        if (!has(k)) continue;
        if (k.time > t) {
            if (!before) { out = get(k); return true; }  // ahead of the first key: it holds
            float gap = k.time - before->time;
            float u = gap > 0 ? (t - before->time) / gap : 1.0f;
            out = lerp(get(*before), get(k), u);
            return true;
        }
        before = &k;
    }
    if (!before) return false;
    out = get(*before);  // at or after the last key: it holds
    return true;
}

bool samplePosition(const std::vector<Keyframe>& keys, float t, Vec3& out) {
    return sample(keys, t, [](const Keyframe& k) { return k.hasPosition; },
                  [](const Keyframe& k) { return k.position; }, out);
}

bool sampleRotation(const std::vector<Keyframe>& keys, float t, Vec3& out) {
    return sample(keys, t, [](const Keyframe& k) { return k.hasRotation; },
                  [](const Keyframe& k) { return k.rotation; }, out);
}

/// Frame times summed in single precision fall a hair short of a clip's end.
constexpr float kEndSlack = 1e-4f;

/// `t` folded into 0..period; a non-positive period leaves it at 0.
float wrap(float t, float period) {
    if (period <= 0) return 0;
    float r = std::fmod(t, period);
    return r < 0 ? r + period : r;
}

}  // namespace

float Animator::length() const { return keys.empty() ? 0.0f : keys.back().time; }

bool Animator::finished() const {
    if (loop || keys.empty()) return false;
    return speed >= 0 ? time >= length() - kEndSlack : time <= kEndSlack;
}

Vec3 Animator::positionAt(float t) const {
    Vec3 p = transform().localPosition();
    samplePosition(keys, t, p);
    return p;
}

Vec3 Animator::rotationAt(float t) const {
    Vec3 r = transform().localEulerAngles();
    sampleRotation(keys, t, r);
    return r;
}

void Animator::apply() {
    Vec3 v;
    if (animatePosition && samplePosition(keys, time, v)) transform().setLocalPosition(v);
    if (animateRotation && sampleRotation(keys, time, v)) transform().setLocalEulerAngles(v);
}

void Animator::onEnable() {
    time = speed >= 0 ? 0.0f : length();
    apply();
}

void Animator::onUpdate() {
    if (keys.empty()) return;
    float step = Time::delta() * speed;
    if (step == 0) return;  // frozen time or a paused clip: leave the object alone
    time += step;
    if (loop)
        time = length() > 0 ? wrap(time, length()) : 0.0f;
    else if (finished())
        time = speed >= 0 ? length() : 0.0f;  // land exactly on the end key
    else
        time = std::clamp(time, 0.0f, length());
    apply();
}

STRADDLE_REGISTER(PositionTween) {
    type.field("from", &PositionTween::from);
    type.field("to", &PositionTween::to);
    type.field("duration", &PositionTween::duration);
    type.field("delay", &PositionTween::delay);
    type.field("loop", &PositionTween::loop);
    type.field("pingPong", &PositionTween::pingPong);
    type.field("elapsed", &PositionTween::elapsed);
}

Vec3 PositionTween::positionAt(float seconds) const {
    float t = seconds - delay;
    if (t <= 0) return from;
    if (duration <= 0) return (pingPong && !loop) ? from : to;  // instant: arrive (and return)
    float u = t / duration;
    if (pingPong) {
        if (loop) u = wrap(u, 2.0f);
        else u = std::min(u, 2.0f);
        u = u <= 1 ? u : 2 - u;
    } else if (loop) {
        u = wrap(u, 1.0f);
    } else {
        u = std::min(u, 1.0f);
    }
    return lerp(from, to, u);
}

bool PositionTween::finished() const {
    if (loop) return false;
    float span = duration <= 0 ? 0.0f : duration * (pingPong ? 2.0f : 1.0f);
    return elapsed - delay >= span - kEndSlack;
}

void PositionTween::onEnable() {
    elapsed = 0;
    transform().setLocalPosition(from);
}

void PositionTween::onUpdate() {
    float step = Time::delta();
    if (step == 0 || finished()) return;
    elapsed += step;
    // Arriving lands exactly on the end point, not a rounding short of it.
    transform().setLocalPosition(finished() ? (pingPong ? from : to) : positionAt(elapsed));
}

}  // namespace straddle
