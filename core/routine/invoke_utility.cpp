/*
 * Wraps plain callbacks in coroutines and starts them on a host behaviour. Each starter moves its
 * callbacks into the matching routine, whose frame then owns them for as long as it is suspended,
 * and hands back the handle from StartRoutine. Three of the routines wait once and then call the
 * action if there is one. The progress routine instead loops over frames and reads the clock of
 * the host's runtime.
 */
#include "core/routine/invoke_utility.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

namespace vexmold {

using engine::Routine;
using engine::RoutineHandle;

RoutineHandle InvokeUtility::Invoke(const engine::Ref<engine::Behaviour>& host, std::function<void()> action,
                                    float delay) {
    return engine::StartRoutine(host, InvokeRoutine(std::move(action), delay));
}

RoutineHandle InvokeUtility::InvokeAtFrameEnd(const engine::Ref<engine::Behaviour>& host,
                                              std::function<void()> action) {
    return engine::StartRoutine(host, InvokeAtFrameEndRoutine(std::move(action)));
}

RoutineHandle InvokeUtility::InvokeOverTime(const engine::Ref<engine::Behaviour>& host,
                                            std::function<void(float)> onProgress, float duration,
                                            float speed) {
    engine::Behaviour* owner = host.Get();
    // The clock is reached through the host, so a missing one has to be caught before the routine
    // can even be built.
    if (!owner) {
        engine::Log::Error("A routine cannot start without an owner");
        return {};
    }
    return engine::StartRoutine(
        host, InvokeOverTimeRoutine(owner->GetRuntime().GetTime(), std::move(onProgress), duration, speed));
}

RoutineHandle InvokeUtility::InvokeWhen(const engine::Ref<engine::Behaviour>& host,
                                        std::function<bool()> predicate, std::function<void()> action) {
    return engine::StartRoutine(host, InvokeWhenRoutine(std::move(predicate), std::move(action)));
}

Routine InvokeUtility::InvokeRoutine(std::function<void()> action, float delay) {
    co_await engine::WaitSeconds{delay};
    if (action) action();
}

Routine InvokeUtility::InvokeAtFrameEndRoutine(std::function<void()> action) {
    co_await engine::WaitEndOfFrame{};
    if (action) action();
}

// Only a reference to the clock goes into the coroutine frame, so the clock must outlive the
// routine.
Routine InvokeUtility::InvokeOverTimeRoutine(const engine::Time& time, std::function<void(float)> onProgress,
                                             float duration, float speed) {
    // Capturing by reference holds across waits because onProgress is a parameter stored in the
    // coroutine frame.
    const auto report = [&onProgress](float progress) {
        if (onProgress) onProgress(progress);
    };
    // Written as a negation so that a NaN duration ends here too, and the division below gets a
    // positive divisor.
    if (!(duration > 0.0f)) {
        report(1.0f);
        co_return;
    }
    float elapsed = 0.0f;
    for (;;) {
        // Time is added before the first report, so the first value already includes the starting
        // frame.
        elapsed += time.DeltaTime() * speed;
        const float progress = std::clamp(elapsed / duration, 0.0f, 1.0f);
        report(progress);
        co_await engine::WaitNextFrame{};
        // Tested after the wait, which puts the closing report one frame after the first 1.
        if (progress >= 1.0f) break;
    }
    report(1.0f);
}

Routine InvokeUtility::InvokeWhenRoutine(std::function<bool()> predicate, std::function<void()> action) {
    // Thrown when the routine takes its first step, not when it is created.
    if (!predicate) throw std::invalid_argument("InvokeWhen needs a predicate");
    co_await engine::WaitUntil{std::move(predicate)};
    if (action) action();
}

}  // namespace vexmold
