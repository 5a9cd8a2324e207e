// Drives a runtime in real time, headless, until told to stop: at the runtime's target frame rate
// (FramePacing) when it has one, else at the rate it was made with.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace engine {

class Runtime;

class FrameLoop {
public:
    FrameLoop(Runtime& runtime, double framesPerSecond) : runtime_(runtime), framesPerSecond_(framesPerSecond) {}

    // Runs until `stop` is set, the runtime quits, or `maxFrames` frames have run; returns the frame count.
    std::int64_t Run(std::optional<std::int64_t> maxFrames, const std::atomic<bool>& stop);

private:
    Runtime& runtime_;
    double framesPerSecond_;
};

}  // namespace engine
