#include "engine/runtime/frame_loop.h"

#include <chrono>
#include <thread>

#include "engine/runtime/runtime.h"

namespace engine {

std::int64_t FrameLoop::Run(std::optional<std::int64_t> maxFrames, const std::atomic<bool>& stop) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond_));
    auto last = Clock::now();
    auto next = last + period;
    std::int64_t frames = 0;
    while (!stop.load() && !runtime_.QuitRequested() && (!maxFrames || frames < *maxFrames)) {
        std::this_thread::sleep_until(next);
        const auto now = Clock::now();
        runtime_.Tick(std::chrono::duration<float>(now - last).count());
        last = now;
        next += period;
        // After a long stall, do not try to catch up frame by frame.
        if (now > next + period * 4) next = now + period;
        ++frames;
    }
    return frames;
}

}  // namespace engine
