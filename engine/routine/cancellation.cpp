/*
 * Carries a cancellation request to registered callbacks through one state shared by a source and
 * its tokens. Registrations refer to that state weakly and remove their callback by id, so they
 * may outlive it. Nothing here locks.
 */
#include "engine/routine/cancellation.h"

#include <algorithm>

#include "engine/routine/task_errors.h"
#include "engine/routine/task_scheduler.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace detail {

void CancelState::Cancel() {
    if (cancelled_) return;
    // Set before the callbacks run, so a nested Cancel returns at once and a callback added
    // meanwhile runs immediately.
    cancelled_ = true;
    // A callback may dispose of registrations, its own included: run from a list of our own.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& [id, callback] : callbacks) callback();
}

std::uint64_t CancelState::Add(std::function<void()> callback) {
    if (cancelled_) {
        callback();
        return 0;
    }
    // Ids start at 1, which leaves 0 to mean that nothing is registered.
    const std::uint64_t id = ++nextId_;
    callbacks_.emplace_back(id, std::move(callback));
    return id;
}

void CancelState::Remove(std::uint64_t id) {
    std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace detail

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // Drops the callback held so far, which would otherwise stay registered with no owner.
        Dispose();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    if (id_ == 0) return;
    if (auto state = state_.lock()) state->Remove(id_);
    state_.reset();
    id_ = 0;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw TaskCanceledError();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_) return {};
    const std::uint64_t id = state_->Add(std::move(callback));
    if (id == 0) return {};
    return CancellationRegistration(state_, id);
}

void CancellationTokenSource::CancelAfter(Runtime& runtime, float seconds) {
    // Written as a negation so that NaN also cancels now.
    if (!(seconds > 0.0f)) {
        Cancel();
        return;
    }
    // A pending timer does not keep the state alive; if it is gone, the timer does nothing.
    std::weak_ptr<detail::CancelState> weak = state_;
    runtime.Get<TaskScheduler>().AddTimer(seconds, [weak] {
        if (auto state = weak.lock()) state->Cancel();
    });
}

}  // namespace engine
