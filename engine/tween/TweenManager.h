// Keeps the playing tweens of one engine and advances them once per frame. A tween added while
// the manager is advancing starts advancing next frame; killed tweens are dropped after the pass.
// Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of Engine::current(); null without an engine.
    static TweenManager* current();

    void add(TweenPtr tween);
    // Advances every tween by dt (game time) or unscaledDt.
    void update(double dt, double unscaledDt);

    void killAll(bool complete = false);
    // Kills every tween whose target is `target` (called when a scene object is destroyed).
    void killTarget(const GameObject* target, bool complete = false);
    int killById(std::string_view id, bool complete = false);
    std::size_t activeCount() const;
    std::size_t playingCount() const;

    // Seed of the generator shake tweens draw from (deterministic runs and tests).
    void setRandomSeed(std::uint32_t seed) { seed_ = seed; }
    std::uint32_t nextRandomSeed() { return seed_ = seed_ * 1664525u + 1013904223u; }

  private:
    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> added_;
    bool updating_ = false;
    std::uint32_t seed_ = 12345;
};

}  // namespace engine
