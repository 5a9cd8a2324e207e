// The runtime's clock. Time only moves when the runtime ticks (a virtual clock): tests step it
// explicitly, the frame loop feeds it real frame durations.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds since the last frame; the fixed step while inside a fixed update.
    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return inFixedStep_ ? fixedUnscaledDelta_ : unscaledDeltaTime_; }
    // The unscaled frame time smoothed over recent frames (the first frame's own time at first).
    float SmoothUnscaledDeltaTime() const { return smoothUnscaledDeltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    // The longest frame the scaled clock accepts; longer frames are clamped.
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds);

    // Scaled seconds since start (the fixed clock while inside a fixed update).
    double TimeSinceStart() const { return inFixedStep_ ? fixedTime_ : time_; }
    double UnscaledTime() const { return unscaledTime_; }
    double FixedTime() const { return fixedTime_; }
    // Unscaled seconds since start; the same virtual clock as UnscaledTime.
    double RealtimeSinceStartup() const { return unscaledTime_; }
    std::int64_t FrameCount() const { return frameCount_; }
    bool InFixedTimeStep() const { return inFixedStep_; }

    // Frame loop only.
    void BeginFrame(float unscaledSeconds);
    bool NextFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float smoothUnscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float fixedUnscaledDelta_ = 0.02f;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
