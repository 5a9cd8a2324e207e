// A first-come, first-served lock for asynchronous work on the main thread:
//
//   auto releaser = co_await lock.LockAsync(token);   // held until `releaser` goes away
//
// Waiters get the lock in the order they asked for it. A waiter cancelled through its token leaves
// the queue and its task ends cancelled. The lock's state lives on with its releasers and waiters,
// so the lock object itself may go away with its owner.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/routine/cancellation.h"
#include "engine/routine/task.h"

namespace engine {

namespace detail {
struct AsyncLockState;
}

class AsyncLock {
public:
    // Holds the lock until it goes away or Release is called.
    class Releaser {
    public:
        Releaser() = default;
        Releaser(Releaser&& other) noexcept = default;
        Releaser& operator=(Releaser&& other) noexcept;
        Releaser(const Releaser&) = delete;
        Releaser& operator=(const Releaser&) = delete;
        ~Releaser() { Release(); }

        bool HoldsLock() const { return static_cast<bool>(state_); }
        // Passes the lock to the next waiter, whose code runs before this returns.
        void Release();

    private:
        friend struct detail::AsyncLockState;
        friend class AsyncLock;
        explicit Releaser(std::shared_ptr<detail::AsyncLockState> state) : state_(std::move(state)) {}
        std::shared_ptr<detail::AsyncLockState> state_;
    };

    AsyncLock();
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;

    // Completed at once when the lock is free, else once every earlier waiter has had it.
    Task<Releaser> LockAsync(CancellationToken token = {});
    bool IsLocked() const;
    // Waiters still in the queue (cancelled ones do not count).
    std::size_t WaitingCount() const;

private:
    std::shared_ptr<detail::AsyncLockState> state_;
};

}  // namespace engine
