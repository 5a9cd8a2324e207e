// The tasks of one runtime: the timers behind delays and time-outs, on the runtime's unscaled
// virtual clock and fired at EarlyUpdate, and the list of suspended task coroutines, which are
// destroyed (never resumed) when the runtime goes away. Per-runtime state that is destroyed
// after this scheduler (made before it) must not start task coroutines in its destructor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/cancellation.h"
#include "engine/routine/task.h"
#include "engine/runtime/runtime.h"

namespace engine {

class TaskScheduler {
public:
    explicit TaskScheduler(Runtime& runtime);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    Runtime& GetRuntime() const { return runtime_; }

    // Runs `callback` at the first EarlyUpdate at which `seconds` of unscaled time have passed
    // since now. A timer given `until` is dropped unrun once that task is done.
    void AddTimer(double seconds, std::function<void()> callback,
                  std::shared_ptr<detail::TaskStateBase> until = {});
    std::size_t TimerCount() const { return timers_.size(); }
    // Task coroutines of this runtime that have started and not finished.
    std::size_t LiveTaskCount() const { return liveCount_; }

private:
    friend class detail::TaskFrame;
    struct Timer {
        double due;
        std::uint64_t order;
        std::function<void()> callback;
        std::shared_ptr<detail::TaskStateBase> until;
    };

    void Link(detail::TaskFrame* frame);
    void Unlink(detail::TaskFrame* frame);
    void RunTimers();

    Runtime& runtime_;
    Runtime::HookId hook_ = 0;
    std::vector<Timer> timers_;
    std::uint64_t nextOrder_ = 0;
    detail::TaskFrame* frames_ = nullptr;
    std::size_t liveCount_ = 0;
    bool shuttingDown_ = false;
};

// Completes after `seconds` of unscaled time on `runtime` (at an EarlyUpdate), at once for 0 or
// less; cancelled when `token` is.
Task<void> Delay(Runtime& runtime, float seconds, CancellationToken token = {});

}  // namespace engine
