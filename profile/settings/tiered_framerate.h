// Lowers the frame-rate target while the game runs when the device cannot keep up: after
// `maxWarnings` frames whose smoothed rate (plus `buffer`) is not above the current tier's
// target, the next tier's target is set.
#pragma once

#include <vector>

#include "core/singleton/scene_singleton.h"

namespace vexmold {

class TieredFramerate : public SceneSingleton<TieredFramerate> {
public:
    static constexpr double kSmoothing = 0.03;

    // Targets from the highest to the lowest.
    std::vector<int> framerateTiers{60, 45, 30};
    float buffer = 5.0f;
    int maxWarnings = 8;
    bool showLogs = false;

    // One frame's check, given the engine's smoothed frame time in seconds.
    void Step(float engineSmoothedFrameTime);
    void Reset();

    int TierIndex() const { return index_; }
    int Warnings() const { return warnings_; }
    double SmoothedFrameTime() const { return smoothed_; }

protected:
    void Update() override;

private:
    int index_ = 0;
    double smoothed_ = 0.0;
    int warnings_ = 0;
};

}  // namespace vexmold
