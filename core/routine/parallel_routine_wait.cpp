/*
 * Runs several routines side by side and lets one waiter watch them through shared flags. Each
 * routine is moved into a wrapper started on the host, and the wrapper and the waiter share
 * ownership of the wait object.
 */
#include "core/routine/parallel_routine_wait.h"

#include <algorithm>

#include "engine/log/log.h"

namespace vexmold {

namespace {

// Clears the flag however the wrapper ends.
struct FlagClearer {
    std::shared_ptr<ParallelRoutineWait> wait;
    std::size_t index;
    ~FlagClearer() { wait->SetRunning(index, false); }
};

engine::Routine Watch(std::shared_ptr<ParallelRoutineWait> wait, std::size_t index, engine::Routine routine) {
    // Lives in the coroutine frame, so it is destroyed on a normal end, on an error and when a
    // stopped wrapper's frame is destroyed.
    const FlagClearer clearer{wait, index};
    while (routine.MoveNext()) {
        // Set before suspending, so the waiter sees the flag for as long as the routine waits.
        wait->SetRunning(index, true);
        co_await std::move(routine.Current());
    }
}

template <class Wait>
std::shared_ptr<Wait> StartWatching(const engine::Ref<engine::Behaviour>& host,
                                    std::vector<engine::Routine> routines) {
    auto wait = std::make_shared<Wait>(routines.size());
    // Starting a wrapper runs it to its first wait, so the flags are up to date when the wait
    // object is returned. Otherwise WaitForAll would see only false flags and end at once.
    for (std::size_t i = 0; i < routines.size(); ++i)
        engine::StartRoutine(host, Watch(wait, i, std::move(routines[i])));
    return wait;
}

}  // namespace

bool ParallelRoutineWait::AnyRunning() const {
    return std::find(running_.begin(), running_.end(), true) != running_.end();
}

// True for an empty list, as no flag is false.
bool ParallelRoutineWait::AllRunning() const {
    return std::find(running_.begin(), running_.end(), false) == running_.end();
}

std::shared_ptr<WaitForAllRoutines> WaitForAll(const engine::Ref<engine::Behaviour>& host,
                                               std::vector<engine::Routine> routines) {
    return StartWatching<WaitForAllRoutines>(host, std::move(routines));
}

std::shared_ptr<WaitForFirstRoutine> WaitForFirst(const engine::Ref<engine::Behaviour>& host,
                                                  std::vector<engine::Routine> routines) {
    if (routines.empty()) engine::Log::Warning("WaitForFirst over no routines never ends");
    return StartWatching<WaitForFirstRoutine>(host, std::move(routines));
}

}  // namespace vexmold
