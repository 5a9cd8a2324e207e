// Runs the routines of one runtime: resumes them in the frame phases their waits name (update,
// fixed step, end of frame) and stops those whose owner can no longer run them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/object.h"

namespace engine {

// Starts `routine` on `owner`: it runs at once up to its first wait. An owner that is absent,
// disabled, inactive or being destroyed cannot run routines: an error is logged and the handle
// is empty. An empty routine gives an empty handle.
RoutineHandle StartRoutine(const Ref<Behaviour>& owner, Routine routine);
// Stops a routine that `owner` runs; nothing for an empty or finished handle. A routine that
// stops itself ends at its next wait.
void StopRoutine(const Ref<Behaviour>& owner, const RoutineHandle& handle);
void StopAllRoutines(const Ref<Behaviour>& owner);

class RoutineScheduler {
public:
    explicit RoutineScheduler(Runtime& runtime);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(const Ref<Behaviour>& owner, Routine routine);
    void Stop(const Ref<Behaviour>& owner, const RoutineHandle& handle);
    void StopAll(const Ref<Behaviour>& owner);
    // Routines started and not yet finished or stopped.
    std::size_t RunningCount() const;

private:
    using StatePtr = std::shared_ptr<detail::RoutineState>;
    enum class Queue { Update, FixedStep, EndOfFrame };

    void RunQueue(Queue queue);
    bool ReadyInUpdate(detail::RoutineState& state);
    // Resumes until the routine waits or ends; files it under the queue of its wait.
    void Step(StatePtr state);
    // Prepares the wait the top routine yielded; false when it is already over.
    bool BeginWait(detail::RoutineState& state);
    void Finish(detail::RoutineState& state);
    void Kill(detail::RoutineState& state);
    std::vector<StatePtr>& QueueOf(Queue queue);
    void Compact();

    Runtime& runtime_;
    std::vector<StatePtr> all_;
    std::size_t finishedInAll_ = 0;
    std::vector<StatePtr> update_, fixed_, endOfFrame_;
    std::vector<StatePtr> spare_;  // keeps a queue's capacity from frame to frame
    std::vector<Runtime::HookId> hooks_;
};

}  // namespace engine
