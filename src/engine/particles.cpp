// Billboard particles and the brake dust that drives them. Looks only: nothing here touches
// the physics, and every random number comes from the emitter's own generator, so a scripted
// run throws the same particles every time.
#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/vehicle.h"

namespace straddle {

STRADDLE_REGISTER(ParticleEmitter) {
    type.field("emitting", &ParticleEmitter::emitting);
    type.field("rate", &ParticleEmitter::rate);
    type.field("lifetime", &ParticleEmitter::lifetime);
    type.field("speed", &ParticleEmitter::speed);
    type.field("spread", &ParticleEmitter::spread);
    type.field("gravity", &ParticleEmitter::gravity);
    type.field("startSize", &ParticleEmitter::startSize);
    type.field("endSize", &ParticleEmitter::endSize);
    type.field("color", &ParticleEmitter::color);
    type.field("image", &ParticleEmitter::image);
    type.field("maxParticles", &ParticleEmitter::maxParticles);
}

STRADDLE_REGISTER(BrakeDust) {
    type.field("vehicle", &BrakeDust::vehicle);
    type.field("wheel", &BrakeDust::wheel);
    type.field("minSpeed", &BrakeDust::minSpeed);
}

namespace {

/// 0..1 from a xorshift step.
float unit(unsigned& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s & 0xffffff) / static_cast<float>(0x1000000);
}

}  // namespace

void ParticleEmitter::spawn() {
    if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
    const Transform& t = transform();
    float a = unit(seed_) * 2 * kPi, r = std::clamp(spread, 0.0f, 1.0f) * unit(seed_);
    Vec3 local{std::cos(a) * r, std::sqrt(std::max(1 - r * r, 0.0f)), std::sin(a) * r};
    Vec3 dir = t.rotation() * local;
    particles_.push_back({t.position(), dir * (speed * (0.6f + 0.4f * unit(seed_))), 0});
}

void ParticleEmitter::burst(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleEmitter::onUpdate() {
    float dt = Time::delta();
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.velocity.y += gravity * dt;
        p.velocity = p.velocity * std::max(1 - 1.5f * dt, 0.0f);  // air slows them
        p.position = p.position + p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
    if (!emitting) {
        owed_ = 0;
        return;
    }
    owed_ += rate * dt;
    for (; owed_ >= 1; owed_ -= 1) spawn();
}

void BrakeDust::onUpdate() {
    auto* emitter = emitter_.of(&gameObject());
    auto* car = car_.of(vehicle);
    if (!emitter || !car) return;
    auto* w = wheel_.of(wheel);
    float v = car->speed();
    // The pedal control brakes by asking for reverse while the car still rolls forward.
    bool braking = car->brakeInput > 0.5f || car->handbrakeInput > 0.5f ||
                   (v > 0 && car->throttleInput < -0.5f) || (v < 0 && car->throttleInput > 0.5f);
    emitter->emitting = braking && std::abs(v) > minSpeed && (!w || w->grounded);
}

}  // namespace straddle
