// Tasks built from other tasks: all of several, the first of several, and a time limit.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/routine/task.h"
#include "engine/routine/task_scheduler.h"

namespace engine {

namespace detail {

// Copies a value out of a task whose value others may still read; moves one that cannot be copied.
template <class T>
T TakeValue(TaskState<T>& state) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return state.Value();
    } else {
        return std::move(state.Value());
    }
}

template <class T>
void Forward(TaskState<T>& from, const TaskSource<T>& to) {
    if (to.IsDone()) return;  // a late outcome stays with its own task (and is logged if it is a fault)
    if (from.Status() == TaskStatus::Completed) {
        if constexpr (std::is_void_v<T>) {
            to.SetResult();
        } else {
            to.SetResult(TakeValue(from));
        }
    } else {
        to.SetError(from.Error());
    }
}

}  // namespace detail

// Done once every task is: Faulted with the error of the first faulted task (in the list's order)
// if any, else Cancelled if any was, else Completed with the values in the list's order.
// Completed at once for an empty list.
template <class T>
auto WhenAll(const std::vector<Task<T>>& tasks) {
    using Result = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;
    using Value = std::conditional_t<std::is_void_v<T>, char, T>;
    struct Shared {
        TaskSource<Result> source;
        std::size_t remaining = 0;
        std::vector<std::optional<Value>> values;
        std::vector<std::exception_ptr> errors;
        bool anyCancelled = false;
    };
    auto shared = std::make_shared<Shared>();
    shared->remaining = tasks.size();
    shared->values.resize(tasks.size());
    shared->errors.resize(tasks.size());
    const auto finish = [](Shared& s) {
        for (const auto& error : s.errors) {
            if (error && !detail::IsCancellation(error)) {
                s.source.SetError(error);
                return;
            }
        }
        if (s.anyCancelled) {
            s.source.SetCanceled();
        } else if constexpr (std::is_void_v<T>) {
            s.source.SetResult();
        } else {
            std::vector<T> values;
            values.reserve(s.values.size());
            for (auto& value : s.values) values.push_back(std::move(*value));
            s.source.SetResult(std::move(values));
        }
    };
    if (tasks.empty()) {
        finish(*shared);
        return shared->source.GetTask();
    }
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        detail::TaskState<T>* state = tasks[i].StatePointer().get();
        if (!state) throw std::invalid_argument("WhenAll was given an empty task");
        // Runs inside the state's own completion, so the raw pointer is alive.
        state->OnDone([shared, i, state, finish] {
            if (state->Status() == TaskStatus::Completed) {
                if constexpr (!std::is_void_v<T>) shared->values[i].emplace(detail::TakeValue(*state));
            } else {
                shared->errors[i] = state->Error();
                if (state->Status() == TaskStatus::Cancelled) shared->anyCancelled = true;
            }
            if (--shared->remaining == 0) finish(*shared);
        });
    }
    return shared->source.GetTask();
}

// Completed with the index of the first task to be done, however it ended (the earliest in the
// list when several already are). The others go on and are not observed.
template <class T>
Task<std::size_t> WhenAny(const std::vector<Task<T>>& tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
    TaskSource<std::size_t> source;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const auto& state = tasks[i].StatePointer();
        if (!state) throw std::invalid_argument("WhenAny was given an empty task");
        if (source.IsDone()) break;
        state->OnDone([source, i] { source.SetResult(i); });
    }
    return source.GetTask();
}

// The outcome of `task`, or a TimeoutError once `seconds` of unscaled time on `runtime` pass first
// (at once for 0 or less). The task itself goes on; pair this with a cancellation token to stop it. A value that
// cannot be copied moves to the returned task.
template <class T>
Task<T> WithTimeout(Runtime& runtime, const Task<T>& task, float seconds) {
    const auto& state = task.StatePointer();
    if (!state) throw std::invalid_argument("WithTimeout was given an empty task");
    if (state->IsDone()) return task;
    TaskSource<T> source;
    if (!(seconds > 0.0f)) {
        source.SetError(std::make_exception_ptr(TimeoutError()));
        return source.GetTask();
    }
    detail::TaskState<T>* inner = state.get();
    state->OnDone([inner, source] { detail::Forward(*inner, source); });
    runtime.Get<TaskScheduler>().AddTimer(
        seconds, [source] { source.SetError(std::make_exception_ptr(TimeoutError())); },
        source.StatePointer());
    return source.GetTask();
}

}  // namespace engine
