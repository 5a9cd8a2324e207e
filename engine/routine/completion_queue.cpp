/*
 * Posting threads append to a list under a mutex; a frame hook swaps the list out and runs it with
 * the lock released.
 */
#include "engine/routine/completion_queue.h"

#include "engine/log/log.h"
#include "engine/routine/task_errors.h"

namespace engine {

namespace {
constexpr int kQueueOrder = -100;
}

CompletionQueue::CompletionQueue(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime.AddFrameHook(
        FramePhase::EarlyUpdate, [this] { RunPending(); }, kQueueOrder);
}

CompletionQueue::~CompletionQueue() { runtime_.RemoveFrameHook(hook_); }

void CompletionQueue::Post(std::function<void()> work) {
    // An empty function is dropped here; calling one in RunPending would throw.
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

std::size_t CompletionQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void CompletionQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Because the lock ends with this block, work may itself call Post without deadlocking.
        batch.swap(pending_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (...) {
            Log::Error("Posted work failed: {}", detail::DescribeError(std::current_exception()));
        }
    }
}

}  // namespace engine
