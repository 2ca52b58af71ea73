// The engine's clocks. Only the loop (Engine::step) advances them; nothing here reads the wall
// clock, so a test that steps frames of chosen length gets exact times.
#pragma once

#include <cstdint>

namespace engine {

class Time {
  public:
    // Game time of this frame in seconds: the (capped) real frame length times timeScale. Inside
    // fixedUpdate it is fixedDeltaTime, as fixed-step code expects.
    double deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    // The (capped) real frame length, unaffected by timeScale.
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Game time since start-up (sum of deltaTime).
    double time() const { return time_; }
    // Sum of unscaledDeltaTime.
    double unscaledTime() const { return unscaledTime_; }
    // Sum of the uncapped real frame lengths handed to the loop.
    double realtimeSinceStartup() const { return realtime_; }
    // Time of the fixed-step clock: number of fixed steps run times fixedDeltaTime.
    double fixedTime() const { return fixedTime_; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    double timeScale() const { return timeScale_; }
    // Longest frame the clocks take in one step (a stall, a breakpoint); longer frames are cut.
    double maximumDeltaTime() const { return maximumDeltaTime_; }
    int maxFixedStepsPerFrame() const { return maxFixedSteps_; }
    // Frames begun so far; the first frame is 1.
    std::int64_t frameCount() const { return frameCount_; }
    std::int64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Negative values are treated as 0.
    void setTimeScale(double s) { timeScale_ = s > 0 ? s : 0; }
    // Must be positive; other values are ignored.
    void setFixedDeltaTime(double dt) {
        if (dt > 0) fixedDeltaTime_ = dt;
    }
    void setMaximumDeltaTime(double dt) {
        if (dt > 0) maximumDeltaTime_ = dt;
    }
    void setMaxFixedStepsPerFrame(int n) {
        if (n > 0) maxFixedSteps_ = n;
    }

  private:
    friend class Engine;
    double deltaTime_ = 0, unscaledDeltaTime_ = 0, time_ = 0, unscaledTime_ = 0, realtime_ = 0;
    double fixedTime_ = 0, fixedDeltaTime_ = 0.02, timeScale_ = 1, maximumDeltaTime_ = 1.0 / 3.0;
    double fixedAccumulator_ = 0;
    int maxFixedSteps_ = 17;  // ceil(maximumDeltaTime / fixedDeltaTime)
    std::int64_t frameCount_ = 0, fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
