#include "engine/runtime/frame_loop.h"

#include <chrono>
#include <thread>

#include "engine/runtime/frame_pacing.h"
#include "engine/runtime/runtime.h"

namespace engine {

std::int64_t FrameLoop::Run(std::optional<std::int64_t> maxFrames, const std::atomic<bool>& stop) {
    using Clock = std::chrono::steady_clock;
    const FramePacing& pacing = runtime_.Get<FramePacing>();
    const auto periodAt = [](double fps) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    };
    double fps = pacing.FramesPerSecond(framesPerSecond_);
    auto period = periodAt(fps);
    auto last = Clock::now();
    auto next = last + period;
    std::int64_t frames = 0;
    while (!stop.load() && !runtime_.QuitRequested() && (!maxFrames || frames < *maxFrames)) {
        std::this_thread::sleep_until(next);
        const auto now = Clock::now();
        runtime_.Tick(std::chrono::duration<float>(now - last).count());
        last = now;
        // The game may change its target between frames.
        if (const double wanted = pacing.FramesPerSecond(framesPerSecond_); wanted != fps) {
            fps = wanted;
            period = periodAt(fps);
        }
        next += period;
        // After a long stall, do not try to catch up frame by frame.
        if (now > next + period * 4) next = now + period;
        ++frames;
    }
    return frames;
}

}  // namespace engine
