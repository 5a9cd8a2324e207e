// Delayed, end-of-frame, progressive and conditional calls, each run as a routine on a host
// behaviour (and so stopped with it). The ...Routine forms return the same routines unstarted.
#pragma once

#include <functional>

#include "engine/routine/routine_scheduler.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Time;
}

namespace vexmold {

class InvokeUtility {
public:
    // Runs `action` once after `delay` seconds of scaled game time (the next frame for 0 or less).
    static engine::RoutineHandle Invoke(const engine::Ref<engine::Behaviour>& host,
                                        std::function<void()> action, float delay);
    // Runs `action` at the end of the current frame.
    static engine::RoutineHandle InvokeAtFrameEnd(const engine::Ref<engine::Behaviour>& host,
                                                  std::function<void()> action);
    // Calls `onProgress` once per frame with the scaled time passed, times `speed`, over
    // `duration`, clamped to 0..1; the final 1 comes twice, on two successive frames. Only a
    // single 1 for a duration of 0 or less.
    static engine::RoutineHandle InvokeOverTime(const engine::Ref<engine::Behaviour>& host,
                                                std::function<void(float)> onProgress, float duration,
                                                float speed = 1.0f);
    // Checks `predicate` now and then once per frame, and runs `action` the first time it is true.
    // Without a predicate the routine fails (logged) and `action` never runs.
    static engine::RoutineHandle InvokeWhen(const engine::Ref<engine::Behaviour>& host,
                                            std::function<bool()> predicate, std::function<void()> action);

    static engine::Routine InvokeRoutine(std::function<void()> action, float delay);
    static engine::Routine InvokeAtFrameEndRoutine(std::function<void()> action);
    // Reads the frame time from `time`, the clock of the runtime the routine runs in.
    static engine::Routine InvokeOverTimeRoutine(const engine::Time& time,
                                                 std::function<void(float)> onProgress, float duration,
                                                 float speed = 1.0f);
    static engine::Routine InvokeWhenRoutine(std::function<bool()> predicate, std::function<void()> action);
};

}  // namespace vexmold
