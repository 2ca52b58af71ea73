/*
 * Runs a pool of dots in local space. emit() appends particles with a random angle, speed, place
 * and life, simulate() ages and moves them, and draw() derives size and colour from age over life.
 * play() restarts the emission clock but keeps particles that are still alive, and update() drives
 * simulate() with the frame's game time.
 */
#include "engine/ui/ParticleEffect.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Renderer.h"

namespace engine::ui {

void ParticleEffect::play() {
    if (particles_.capacity() < std::size_t(std::max(0, settings.maxParticles)))
        particles_.reserve(std::size_t(std::max(0, settings.maxParticles)));
    playing_ = true;
    emitTime_ = 0;
    emitCarry_ = 0;
    emit(settings.burst);
}

void ParticleEffect::stop() {
    playing_ = false;
}

void ParticleEffect::clear() {
    playing_ = false;
    particles_.clear();
}

void ParticleEffect::onEnable() {
    if (playOnEnable) play();
}

void ParticleEffect::update() {
    simulate(float(engine().time().deltaTime()));
}

void ParticleEffect::emit(int count) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The cap holds for bursts and steady emission alike; particles beyond it are dropped, not
    // queued.
    for (int i = 0; i < count && int(particles_.size()) < settings.maxParticles; ++i) {
        float angle = (settings.direction + (unit(rng_) - 0.5f) * settings.spread) * kDeg2Rad;
        float speed = lerp(settings.speedMin, settings.speedMax, unit(rng_));
        // The square root spreads starts evenly over the disc: with radius 10, a draw of 0.25
        // gives distance 5, and a quarter of the area lies within that.
        float ra = unit(rng_) * 2 * kPi, rr = settings.emitRadius * std::sqrt(unit(rng_));
        Particle p;
        p.position = {std::cos(ra) * rr, std::sin(ra) * rr};
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The floor keeps life above zero, since draw() divides by it.
        p.life = std::max(0.01f, settings.lifetime * lerp(0.8f, 1.2f, unit(rng_)));
        particles_.push_back(p);
    }
}

void ParticleEffect::simulate(float dt) {
    if (dt <= 0) return;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the dead one's slot and i stays put, so the moved one is
            // still simulated in this step. Drawing order is not preserved.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += settings.gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;
    emitTime_ += dt;
    emitCarry_ += settings.rate * dt;
    int n = int(emitCarry_);
    // The fraction carries over: rate 30 at dt 0.125 gives 3.75, so three particles now, then 0.75
    // + 3.75 = 4.5 gives four.
    emitCarry_ -= float(n);
    emit(n);
    if (!settings.loop && emitTime_ >= settings.duration) playing_ = false;
}

void ParticleEffect::draw(Renderer& renderer, const Affine2D& xf, const Rect&, float opacity) {
    for (const Particle& p : particles_) {
        float t = clamp01(p.age / p.life);
        float size = lerp(settings.sizeStart, settings.sizeEnd, t);
        Color c = Color::lerp(settings.colorStart, settings.colorEnd, t) * color();
        c.a *= opacity;
        if (c.a <= 0 || size <= 0) continue;
        renderer.fillEllipse(xf, {p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size}, c);
    }
}

}  // namespace engine::ui
