/*
 * Grants a lock to one asynchronous caller at a time. LockAsync takes a free lock at once or
 * queues a waiter, and releasing a Releaser hands the lock to the first waiter still pending. The
 * lock and its releasers share one state, which has no mutex, so calls must stay on one thread.
 */
#include "engine/routine/async_lock.h"

#include <algorithm>
#include <deque>

namespace engine {

namespace detail {

struct AsyncLockState : std::enable_shared_from_this<AsyncLockState> {
    struct Waiter {
        std::shared_ptr<TaskState<AsyncLock::Releaser>> task;
        CancellationRegistration registration;
    };

    void Release() {
        while (!waiters.empty()) {
            Waiter next = std::move(waiters.front());
            waiters.pop_front();
            // With a cancelled waiter ahead of a pending one, the first is dropped and the second
            // gets the lock.
            if (next.task->IsDone()) continue;
            next.registration.Dispose();
            // Handed over: the lock stays taken.
            next.task->TrySetResult(AsyncLock::Releaser(shared_from_this()));
            return;
        }
        locked = false;
    }

    bool locked = false;
    std::deque<Waiter> waiters;
};

}  // namespace detail

AsyncLock::Releaser& AsyncLock::Releaser::operator=(Releaser&& other) noexcept {
    if (this != &other) {
        // Gives up the lock held so far before taking over the other's.
        Release();
        state_ = std::move(other.state_);
    }
    return *this;
}

void AsyncLock::Releaser::Release() {
    // Emptying state_ first makes a repeated Release, or the destructor after it, do nothing.
    if (auto state = std::move(state_)) state->Release();
}

AsyncLock::AsyncLock() : state_(std::make_shared<detail::AsyncLockState>()) {}

Task<AsyncLock::Releaser> AsyncLock::LockAsync(CancellationToken token) {
    // Checked first, so a cancelled request never takes a free lock.
    if (token.IsCancellationRequested()) return Task<Releaser>::Canceled();
    if (!state_->locked) {
        state_->locked = true;
        return Task<Releaser>::FromResult(Releaser(state_));
    }
    auto task = std::make_shared<detail::TaskState<Releaser>>();
    detail::AsyncLockState::Waiter waiter{task, {}};
    if (token.CanBeCanceled()) {
        // Weak, so the callback does not keep the task alive.
        std::weak_ptr<detail::TaskState<Releaser>> weak = task;
        waiter.registration = token.Register([weak] {
            if (auto waiting = weak.lock()) waiting->TrySetCanceled();
        });
    }
    state_->waiters.push_back(std::move(waiter));
    return Task<Releaser>(std::move(task));
}

bool AsyncLock::IsLocked() const { return state_->locked; }

std::size_t AsyncLock::WaitingCount() const {
    // Cancelled waiters stay queued until Release reaches them.
    return static_cast<std::size_t>(std::count_if(state_->waiters.begin(), state_->waiters.end(),
                                                  [](const auto& w) { return !w.task->IsDone(); }));
}

}  // namespace engine
