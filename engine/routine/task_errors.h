// The errors that asynchronous work ends with when it is cancelled or runs out of time.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace engine {

// Work that was cancelled (through a cancellation token, or its source was cancelled). A task
// that ends with this error counts as cancelled, not faulted.
class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("The operation was cancelled") {}
    explicit TaskCanceledError(const std::string& message) : std::runtime_error(message) {}
};

// Work that did not finish in the time it was given.
class TimeoutError : public std::runtime_error {
public:
    TimeoutError() : std::runtime_error("The operation timed out") {}
    explicit TimeoutError(const std::string& message) : std::runtime_error(message) {}
};

namespace detail {
// The message of an error, for the log.
std::string DescribeError(const std::exception_ptr& error);
bool IsCancellation(const std::exception_ptr& error);
}  // namespace detail

}  // namespace engine
