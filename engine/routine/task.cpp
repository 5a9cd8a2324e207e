/*
 * Keeps the outcome of a task and runs the code waiting for it. Both setters here go through
 * TryComplete, which leaves Pending once and then calls the registered continuations in order,
 * inside the setter's call. ThrowIfNotCompleted turns the stored error back into an exception for
 * the reader. Nothing is locked, so calls must stay on the main thread.
 */
#include "engine/routine/task.h"

#include <algorithm>

#include "engine/log/log.h"

namespace engine::detail {

TaskStateBase::~TaskStateBase() {
    // A cancelled task ends silently, even when nobody looked at it.
    if (status_ == TaskStatus::Faulted && !observed_) {
        Log::Error("A task failed and nothing observed its error: {}", DescribeError(error_));
    }
}

void TaskStateBase::ThrowIfNotCompleted() {
    switch (status_) {
        case TaskStatus::Pending:
            throw std::logic_error("The task has not finished");
        case TaskStatus::Completed:
            return;
        case TaskStatus::Faulted:
        case TaskStatus::Cancelled:
            // Set before the throw, so that the destructor does not log an error its reader
            // already has.
            observed_ = true;
            std::rethrow_exception(error_);
    }
}

bool TaskStateBase::TrySetError(std::exception_ptr error) {
    if (!error) throw std::invalid_argument("A task cannot fail without an error");
    const TaskStatus status = IsCancellation(error) ? TaskStatus::Cancelled : TaskStatus::Faulted;
    return TryComplete(status, std::move(error));
}

bool TaskStateBase::TrySetCanceled() {
    return TryComplete(TaskStatus::Cancelled, std::make_exception_ptr(TaskCanceledError()));
}

bool TaskStateBase::TryComplete(TaskStatus status, std::exception_ptr error) {
    if (IsDone()) return false;
    // The awaiting code may drop the last handle to this task.
    const auto keepAlive = shared_from_this();
    // Status and error must be in place before the loop, as a resumed awaiter reads them at once.
    status_ = status;
    error_ = std::move(error);
    auto continuations = std::move(continuations_);
    continuations_.clear();
    for (auto& [id, continuation] : continuations) continuation();
    return true;
}

TaskStateBase::ContinuationId TaskStateBase::OnDone(std::function<void()> continuation) {
    if (IsDone()) {
        continuation();
        return 0;
    }
    // Ids start at 1, which leaves 0 to mean that nothing was registered.
    const ContinuationId id = ++nextId_;
    continuations_.emplace_back(id, std::move(continuation));
    return id;
}

void TaskStateBase::RemoveOnDone(ContinuationId id) {
    if (id == 0) return;
    std::erase_if(continuations_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine::detail
