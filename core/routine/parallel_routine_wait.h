// Waiting on several routines at once: a wait condition with one "still running" flag per
// watched routine, set by wrapper routines that step each watched routine by hand.
//
//   co_await WaitForAll(host, std::move(routines));    // until every one has ended
//   co_await WaitForFirst(host, std::move(routines));  // until one has ended
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/routine/routine_scheduler.h"
#include "engine/scene/behaviour.h"

namespace vexmold {

class ParallelRoutineWait : public engine::CustomWait {
public:
    // All flags start false.
    explicit ParallelRoutineWait(std::size_t count) : running_(count, false) {}

    std::size_t Count() const { return running_.size(); }
    bool IsRunning(std::size_t index) const { return running_.at(index); }
    void SetRunning(std::size_t index, bool running) { running_.at(index) = running; }

protected:
    bool AnyRunning() const;
    bool AllRunning() const;

private:
    std::vector<bool> running_;
};

// Keeps its waiter waiting while any flag is set.
class WaitForAllRoutines final : public ParallelRoutineWait {
public:
    using ParallelRoutineWait::ParallelRoutineWait;
    bool KeepWaiting() override { return AnyRunning(); }
};

// Keeps its waiter waiting while every flag is set; over no routines it waits for ever.
class WaitForFirstRoutine final : public ParallelRoutineWait {
public:
    using ParallelRoutineWait::ParallelRoutineWait;
    bool KeepWaiting() override { return AllRunning(); }
};

// Both start, on `host`, one wrapper routine per given routine at once. A wrapper sets its flag
// on each step its routine takes and passes on what the routine waits for; when the routine ends
// (or is empty, or fails, or the wrapper is stopped) the flag is cleared. So a routine that ends
// on its first step never sets its flag.
std::shared_ptr<WaitForAllRoutines> WaitForAll(const engine::Ref<engine::Behaviour>& host,
                                               std::vector<engine::Routine> routines);
std::shared_ptr<WaitForFirstRoutine> WaitForFirst(const engine::Ref<engine::Behaviour>& host,
                                                  std::vector<engine::Routine> routines);

}  // namespace vexmold
