/*
 * Advances the virtual clock: BeginFrame adds a frame's scaled time to an accumulator, and
 * NextFixedStep, called until it returns false, pays it out in fixed steps and carries the rest
 * over to later frames.
 */
#include "engine/time/time.h"

#include <algorithm>

namespace engine {

void Time::SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = std::max(seconds, 0.0001f); }
void Time::SetTimeScale(float scale) { timeScale_ = std::max(scale, 0.0f); }
void Time::SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = std::max(seconds, 0.0001f); }

void Time::BeginFrame(float unscaledSeconds) {
    unscaledSeconds = std::max(unscaledSeconds, 0.0f);
    ++frameCount_;
    unscaledDeltaTime_ = unscaledSeconds;
    smoothUnscaledDeltaTime_ = frameCount_ == 1 ? unscaledSeconds
                                                : smoothUnscaledDeltaTime_ + (unscaledSeconds - smoothUnscaledDeltaTime_) * 0.2f;
    unscaledTime_ += unscaledSeconds;
    // Clamped before scaling: a 1 s frame with a 0.25 s maximum and scale 2 advances 0.5 s.
    deltaTime_ = std::min(unscaledSeconds, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
}

bool Time::NextFixedStep() {
    // A small tolerance keeps steps of exactly fixedDeltaTime from losing a step to rounding.
    if (fixedAccumulator_ + 1e-7 < fixedDeltaTime_) {
        inFixedStep_ = false;
        return false;
    }
    fixedAccumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    // At scale 0.5 a 0.02 s step spans 0.04 unscaled seconds; scale 0 must not divide.
    fixedUnscaledDelta_ = timeScale_ > 0.0f ? fixedDeltaTime_ / timeScale_ : 0.0f;
    inFixedStep_ = true;
    return true;
}

}  // namespace engine
