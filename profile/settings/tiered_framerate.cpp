/*
 * Blends each frame's time into a slow moving average and moves one tier down once enough slow
 * frames are counted, writing the new target to the engine's frame pacing.
 */
#include "profile/settings/tiered_framerate.h"

#include "engine/log/log.h"
#include "engine/runtime/frame_pacing.h"
#include "engine/runtime/runtime.h"

namespace vexmold {

void TieredFramerate::Update() { Step(GetRuntime().GetTime().SmoothUnscaledDeltaTime()); }

void TieredFramerate::Step(float engineSmoothedFrameTime) {
    smoothed_ += (static_cast<double>(engineSmoothedFrameTime) - smoothed_) * kSmoothing;
    const double fps = 1.0 / smoothed_;
    const int count = static_cast<int>(framerateTiers.size());
    // With a tier of 60 and a buffer of 5, only a smoothed rate of 55 or less gets past here. A
    // faster frame leaves the count as it is, so slow frames need not be consecutive.
    if (index_ >= count || fps + buffer > framerateTiers[index_]) return;
    ++warnings_;
    if (showLogs) engine::Log::Info("Frame rate {:.1f} is below tier {} ({} warnings)", fps, index_, warnings_);
    if (warnings_ < maxWarnings) return;
    ++index_;
    if (index_ < count) {
        GetRuntime().Get<engine::FramePacing>().targetFrameRate = framerateTiers[index_];
        if (showLogs) engine::Log::Info("Frame-rate target lowered to {}", framerateTiers[index_]);
    }
    warnings_ = 0;
}

void TieredFramerate::Reset() {
    index_ = 0;
    smoothed_ = 0.0;
    warnings_ = 0;
}

}  // namespace vexmold
