// Simple procedural particles (sparkles, confetti): round dots emitted from the object's pivot
// (within `emitRadius`), flying off with a random speed and direction inside `spread` degrees
// around `direction`, pulled by gravity, shrinking and fading from the start to the end colour
// over their life. Simulated in game time while playing or while particles are alive.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class ParticleEffect : public Cloneable<ParticleEffect, Graphic> {
  public:
    struct Settings {
        float duration = 1;  // emission time of one play (seconds)
        bool loop = false;
        float rate = 30;  // particles per second while emitting
        int burst = 0;    // particles emitted at once when play starts
        int maxParticles = 200;
        float lifetime = 1;
        float speedMin = 200, speedMax = 400;  // canvas units per second
        float direction = 90;                  // degrees, 90 = up
        float spread = 360;                    // full cone angle
        float emitRadius = 0;
        float sizeStart = 24, sizeEnd = 4;
        Color colorStart = Color::white(), colorEnd = Color(1, 1, 1, 0);
        Vector2 gravity{0, -600};
    };
    struct Particle {
        Vector2 position, velocity;  // local space
        float age = 0, life = 1;
    };

    ParticleEffect() { setRaycastTarget(false); }

    Settings settings;
    bool playOnEnable = false;

    void play();
    // Stops emitting; living particles fly out their lives.
    void stop();
    // Stops and removes every particle.
    void clear();
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    void setSeed(std::uint32_t seed) { rng_.seed(seed); }
    // Advances the simulation by dt (the loop does this every frame).
    void simulate(float dt);

    void draw(Renderer& renderer, const Affine2D& xf, const Rect& rect, float opacity) override;
    bool hitTest(Vector2, const Rect&) const override { return false; }
    std::string_view typeName() const override { return "ParticleEffect"; }

  protected:
    void onEnable() override;
    void update() override;

  private:
    void emit(int count);
    std::vector<Particle> particles_;
    std::mt19937 rng_{7};
    bool playing_ = false;
    float emitTime_ = 0, emitCarry_ = 0;
};

}  // namespace engine::ui
