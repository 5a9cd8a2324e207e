// How fast a runtime's frame loop runs: the target frame rate (-1: the loop's own default) and
// the vertical-sync count the window presents with. One per runtime: runtime.Get<FramePacing>().
#pragma once

namespace engine {

struct FramePacing {
    int targetFrameRate = -1;
    int vSyncCount = 0;

    // The frames per second a loop with `fallback` as its default runs at.
    double FramesPerSecond(double fallback) const { return targetFrameRate > 0 ? targetFrameRate : fallback; }
};

}  // namespace engine
