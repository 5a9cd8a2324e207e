// Routines: coroutines that a behaviour runs across frames on the main thread. A routine is
// written as a function returning Routine that co_awaits what it waits for:
//
//   Routine Blink(Ref<Light> light) {
//       while (light) {
//           light->SetEnabled(!light->Enabled());
//           co_await WaitSeconds{0.5f};
//       }
//   }
//   RoutineHandle handle = StartRoutine(owner, Blink(light));
//
// A Routine does nothing until it is started (or stepped by hand with MoveNext). Started, it runs
// at once to its first wait, then resumes when the wait is over:
//   WaitNextFrame{}             after the next frame's updates
//   WaitSeconds{s}              after s seconds of scaled game time (never while the scale is 0)
//   WaitRealSeconds{s}          after s seconds of unscaled time
//   WaitEndOfFrame{}            at the end of the current frame (after the late updates)
//   WaitFixedUpdate{}           after the next fixed step
//   WaitUntil{f} / WaitWhile{f} once f() is true / false; checked now and then once per frame
//   a std::shared_ptr<CustomWait> once its KeepWaiting() is false; checked like a condition
//   another Routine             runs it as part of this one; this one goes on as soon as it ends
//   a RoutineHandle             once that started routine is no longer running; checked per frame
//   a Task<T>                   once the task is done; the co_await gives its result or throws its error
// Conditions that already hold let the routine go on at once. Other waits end in a later pass
// than the one they were yielded in: the next frame's update at the earliest, this frame's end
// for WaitEndOfFrame when it is yielded before the end-of-frame pass.
// The routine stops (its frame is destroyed, locals and all) when its owner is disabled, made
// inactive or destroyed, when it is stopped by handle, and when the runtime goes away. An error
// thrown out of a routine is logged and ends it; one thrown by a nested routine reaches the
// co_await that ran it.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace engine {

class Behaviour;
template <class T>
class Task;

namespace detail {
class TaskStateBase;
struct RoutineState;
}  // namespace detail

struct WaitNextFrame {};
struct WaitSeconds {
    float seconds = 0.0f;
};
struct WaitRealSeconds {
    float seconds = 0.0f;
};
struct WaitEndOfFrame {};
struct WaitFixedUpdate {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// A wait condition of its own: the routine waits while KeepWaiting() is true.
class CustomWait {
public:
    virtual ~CustomWait() = default;
    virtual bool KeepWaiting() = 0;
};

// Names a started routine. Empty when default-made or when the routine could not start; it can
// outlive the routine and its owner (it then reads as not running).
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsEmpty() const { return !state_; }
    explicit operator bool() const { return static_cast<bool>(state_); }
    bool IsRunning() const;
    void Reset() { state_.reset(); }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> state_;
};

namespace detail {
// A task a routine waits for.
struct TaskWait {
    std::shared_ptr<TaskStateBase> state;
};
}  // namespace detail

class Routine;

// What a routine waits on; see the list at the top.
using WaitInstruction =
    std::variant<WaitNextFrame, WaitSeconds, WaitRealSeconds, WaitEndOfFrame, WaitFixedUpdate, WaitUntil,
                 WaitWhile, std::shared_ptr<CustomWait>, Routine, RoutineHandle, detail::TaskWait>;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Holds a routine (an empty one stands for "no routine").
    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Finished, or empty.
    bool Done() const { return !handle_ || handle_.done(); }

    // Steps the routine by hand: runs it to its next wait and returns true, or returns false once
    // it has finished. An error the routine threw passes on from here.
    bool MoveNext();
    // What the routine waits on, after MoveNext returned true.
    WaitInstruction& Current();

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {
// Gives a routine the result of the Task it waited for; defined with Task.
template <class T, bool Move>
class RoutineTaskAwaiter;
}  // namespace detail

struct Routine::promise_type {
    WaitInstruction current;
    std::exception_ptr error;         // thrown out of the body
    std::exception_ptr pendingError;  // to be thrown at the current co_await (a nested routine's)

    struct Awaiter {
        promise_type* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const {
            if (promise->pendingError) std::rethrow_exception(std::exchange(promise->pendingError, nullptr));
        }
    };

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    template <class W>
    requires std::is_constructible_v<WaitInstruction, W&&> Awaiter await_transform(W&& wait) {
        current = WaitInstruction(std::forward<W>(wait));
        return Awaiter{this};
    }
    // Defined with Task: a temporary task gives up its result, a named one lends it.
    template <class T>
    detail::RoutineTaskAwaiter<T, false> await_transform(const Task<T>& task);
    template <class T>
    detail::RoutineTaskAwaiter<T, true> await_transform(Task<T>&& task);
};

inline bool Routine::MoveNext() {
    if (Done()) return false;
    handle_.resume();
    if (!handle_.done()) return true;
    if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
    return false;
}

inline WaitInstruction& Routine::Current() { return handle_.promise().current; }

}  // namespace engine
