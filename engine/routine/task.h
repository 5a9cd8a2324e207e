// Task<T>: asynchronous work that runs on the main thread. A function returning Task<T> is a
// coroutine that starts at once, runs to its first co_await, and goes on when what it awaits is
// done; a Task is a shared handle to its outcome:
//
//   Task<Profile> LoadProfile(CancellationToken token) {
//       auto releaser = co_await profileLock.LockAsync(token);  // one load at a time
//       co_await Delay(runtime, 0.5f, token);                   // unscaled seconds
//       co_return co_await service.Fetch(token);                // another task
//   }
//
// Outcome: Pending, then Completed (with a value), Faulted (with an error) or Cancelled (with
// TaskCanceledError). Awaiting a task gives its value or throws its error; a task whose code
// throws TaskCanceledError ends Cancelled, any other error ends it Faulted. A faulted task whose
// error nobody observed (by awaiting it, or reading Result or Error) logs that error once, when
// its last handle goes away.
//
// Threading: everything here happens on the main thread. A task resumes inside the call that
// completes what it awaits (a TaskSource's Set call, a timer at EarlyUpdate, the completion
// queue), with the runtime it was started in made current. Work finishing elsewhere (a service,
// an I/O library) is posted to the runtime's CompletionQueue and completes its source there.
//
// Lifetime: a started task keeps running when every handle to it is dropped (its outcome is then
// just not seen). When the runtime goes away, its suspended task coroutines are destroyed without
// being resumed. Work that may outlive the component that started it must not capture the
// component: capture shared state (a shared_ptr, a Ref, a CancellationToken) and check it after
// each co_await.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/routine/task_errors.h"

namespace engine {

class TaskScheduler;

enum class TaskStatus { Pending, Completed, Faulted, Cancelled };

namespace detail {

// The outcome of a task and the code waiting for it.
class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    using ContinuationId = std::uint64_t;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase();

    TaskStatus Status() const { return status_; }
    bool IsDone() const { return status_ != TaskStatus::Pending; }
    // The error of a faulted or cancelled task, null otherwise; reading it observes it.
    std::exception_ptr Error() {
        observed_ = true;
        return error_;
    }
    // Throws the error of a faulted or cancelled task (observing it), std::logic_error while pending.
    void ThrowIfNotCompleted();

    // Faulted, or Cancelled when the error is a TaskCanceledError. False when already done.
    bool TrySetError(std::exception_ptr error);
    bool TrySetCanceled();

    // Runs `continuation` once the task is done, or now when it is (and returns 0).
    ContinuationId OnDone(std::function<void()> continuation);
    void RemoveOnDone(ContinuationId id);

protected:
    bool TryComplete(TaskStatus status, std::exception_ptr error);

private:
    TaskStatus status_ = TaskStatus::Pending;
    std::exception_ptr error_;
    bool observed_ = false;
    std::vector<std::pair<ContinuationId, std::function<void()>>> continuations_;
    ContinuationId nextId_ = 0;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    bool TrySetResult(T value) {
        if (IsDone()) return false;
        value_.emplace(std::move(value));
        return TryComplete(TaskStatus::Completed, nullptr);
    }
    T& Value() { return *value_; }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    bool TrySetResult() { return TryComplete(TaskStatus::Completed, nullptr); }
};

// The part of every task coroutine's promise that the runtime knows: suspended frames are listed
// per runtime, so that they can be destroyed (and never resumed) when it goes away.
class TaskFrame {
public:
    TaskFrame();
    ~TaskFrame();
    TaskFrame(const TaskFrame&) = delete;
    TaskFrame& operator=(const TaskFrame&) = delete;

    // Resumes the coroutine with its runtime current; nothing once that runtime is going away.
    void Resume();

protected:
    std::coroutine_handle<> handle_;

private:
    friend class engine::TaskScheduler;
    TaskScheduler* scheduler_ = nullptr;
    TaskFrame* previous_ = nullptr;
    TaskFrame* next_ = nullptr;
    bool doomed_ = false;
};

template <class T, bool Move>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {
        if (!state_) throw std::logic_error("An empty task cannot be awaited");
    }
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    // A frame destroyed while it waits unhooks itself.
    ~TaskAwaiter() {
        if (continuation_) state_->RemoveOnDone(continuation_);
    }

    bool await_ready() const noexcept { return state_->IsDone(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) {
        static_assert(std::is_base_of_v<TaskFrame, P>,
                      "a Task is awaited from a Task coroutine or a Routine");
        TaskFrame* frame = &handle.promise();
        continuation_ = state_->OnDone([frame] { frame->Resume(); });
    }
    std::add_lvalue_reference_t<T> await_resume() requires(!Move || std::is_void_v<T>) {
        continuation_ = 0;
        state_->ThrowIfNotCompleted();
        if constexpr (!std::is_void_v<T>) return state_->Value();
    }
    T await_resume() requires(Move && !std::is_void_v<T>) {
        continuation_ = 0;
        state_->ThrowIfNotCompleted();
        return std::move(state_->Value());
    }

private:
    std::shared_ptr<TaskState<T>> state_;
    TaskStateBase::ContinuationId continuation_ = 0;
};

template <class T>
class TaskPromise;

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using ValueType = T;

    // An empty task: only IsValid may be asked of it.
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(state_); }
    TaskStatus Status() const { return State().Status(); }
    bool IsPending() const { return Status() == TaskStatus::Pending; }
    bool IsDone() const { return Status() != TaskStatus::Pending; }
    bool IsCompleted() const { return Status() == TaskStatus::Completed; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCancelled() const { return Status() == TaskStatus::Cancelled; }

    // The error of a faulted or cancelled task (null otherwise); reading it observes it.
    std::exception_ptr Error() const { return State().Error(); }
    // The value of a completed task; throws the error of a faulted one, TaskCanceledError for a
    // cancelled one, std::logic_error while pending.
    std::add_lvalue_reference_t<T> Result() const {
        State().ThrowIfNotCompleted();
        if constexpr (!std::is_void_v<T>) return state_->Value();
    }

    // A named task lends its value; a temporary one gives it up (move-only values need that).
    detail::TaskAwaiter<T, false> operator co_await() const& { return detail::TaskAwaiter<T, false>(state_); }
    detail::TaskAwaiter<T, true> operator co_await() && {
        return detail::TaskAwaiter<T, true>(std::move(state_));
    }

    template <class U = T>
    requires(!std::is_void_v<U>) static Task FromResult(U value) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetResult(std::move(value));
        return Task(std::move(state));
    }
    static Task Completed() requires std::is_void_v<T> {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetResult();
        return Task(std::move(state));
    }
    static Task FromError(std::exception_ptr error) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetError(std::move(error));
        return Task(std::move(state));
    }
    static Task Canceled() {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetCanceled();
        return Task(std::move(state));
    }

    // For code that builds on tasks (combinators, routines).
    const std::shared_ptr<detail::TaskState<T>>& StatePointer() const { return state_; }

private:
    detail::TaskState<T>& State() const {
        if (!state_) throw std::logic_error("An empty task has no outcome");
        return *state_;
    }
    std::shared_ptr<detail::TaskState<T>> state_;
};

// The producing side of a task: whoever finishes the work sets its outcome, once. Copies share
// one task. A source dropped without an outcome leaves its task pending.
template <class T = void>
class TaskSource {
public:
    TaskSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }
    bool IsDone() const { return state_->IsDone(); }

    // Each returns false (and changes nothing) when the task is already done. The code awaiting
    // the task runs before they return.
    template <class U = T>
    requires(!std::is_void_v<U>) bool SetResult(U value) const {
        return state_->TrySetResult(std::move(value));
    }
    bool SetResult() const requires std::is_void_v<T> { return state_->TrySetResult(); }
    bool SetError(std::exception_ptr error) const { return state_->TrySetError(std::move(error)); }
    bool SetCanceled() const { return state_->TrySetCanceled(); }

    const std::shared_ptr<detail::TaskState<T>>& StatePointer() const { return state_; }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {

template <class T>
class TaskPromiseBase : public TaskFrame {
public:
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> handle) const noexcept {
            P::Finish(handle);
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error_ = std::current_exception(); }

protected:
    std::shared_ptr<TaskState<T>> state_ = std::make_shared<TaskState<T>>();
    std::exception_ptr error_;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object() {
        this->handle_ = std::coroutine_handle<TaskPromise>::from_promise(*this);
        return Task<T>(this->state_);
    }
    void return_value(T value) { result_.emplace(std::move(value)); }

    // The frame goes first, so its locals are gone before the awaiting code runs.
    static void Finish(std::coroutine_handle<TaskPromise> handle) noexcept {
        TaskPromise& promise = handle.promise();
        auto state = std::move(promise.state_);
        auto error = std::move(promise.error_);
        auto result = std::move(promise.result_);
        handle.destroy();
        if (error) {
            state->TrySetError(std::move(error));
        } else {
            state->TrySetResult(std::move(*result));
        }
    }

private:
    std::optional<T> result_;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object() {
        handle_ = std::coroutine_handle<TaskPromise>::from_promise(*this);
        return Task<void>(state_);
    }
    void return_void() noexcept {}

    static void Finish(std::coroutine_handle<TaskPromise> handle) noexcept {
        TaskPromise& promise = handle.promise();
        auto state = std::move(promise.state_);
        auto error = std::move(promise.error_);
        handle.destroy();
        if (error) {
            state->TrySetError(std::move(error));
        } else {
            state->TrySetResult();
        }
    }
};

// A routine waiting for a task: the scheduler polls the task once per frame; this gives the
// routine its value or throws its error.
template <class T, bool Move>
class RoutineTaskAwaiter {
public:
    RoutineTaskAwaiter(Routine::promise_type* promise, std::shared_ptr<TaskState<T>> state)
        : promise_(promise), state_(std::move(state)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    decltype(auto) await_resume() {
        if (promise_->pendingError) std::rethrow_exception(std::exchange(promise_->pendingError, nullptr));
        if (!state_) throw std::logic_error("An empty task cannot be awaited");
        state_->ThrowIfNotCompleted();
        if constexpr (std::is_void_v<T>) {
            return;
        } else if constexpr (Move) {
            return T(std::move(state_->Value()));
        } else {
            return static_cast<T&>(state_->Value());
        }
    }

private:
    Routine::promise_type* promise_;
    std::shared_ptr<TaskState<T>> state_;
};

}  // namespace detail

template <class T>
detail::RoutineTaskAwaiter<T, false> Routine::promise_type::await_transform(const Task<T>& task) {
    current = detail::TaskWait{task.StatePointer()};
    return detail::RoutineTaskAwaiter<T, false>(this, task.StatePointer());
}

template <class T>
detail::RoutineTaskAwaiter<T, true> Routine::promise_type::await_transform(Task<T>&& task) {
    current = detail::TaskWait{task.StatePointer()};
    return detail::RoutineTaskAwaiter<T, true>(this, task.StatePointer());
}

}  // namespace engine
