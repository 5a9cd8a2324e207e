// Cancellation: a source requests it, tokens carry the request to the work, and the work stops
// with TaskCanceledError. A default token is never cancelled.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Runtime;

namespace detail {
class CancelState {
public:
    bool IsCancelled() const { return cancelled_; }
    void Cancel();
    // Runs `callback` on Cancel, or now when already cancelled (and returns 0).
    std::uint64_t Add(std::function<void()> callback);
    void Remove(std::uint64_t id);

private:
    bool cancelled_ = false;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks_;
    std::uint64_t nextId_ = 0;
};
}  // namespace detail

// Keeps a cancellation callback registered while it lives (or until Dispose).
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept
        : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }

    void Dispose();

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::CancelState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    std::weak_ptr<detail::CancelState> state_;
    std::uint64_t id_ = 0;
};

class CancellationToken {
public:
    // Never cancelled.
    CancellationToken() = default;

    bool CanBeCanceled() const { return static_cast<bool>(state_); }
    bool IsCancellationRequested() const { return state_ && state_->IsCancelled(); }
    // Throws TaskCanceledError once cancellation has been requested.
    void ThrowIfCancellationRequested() const;
    // Runs `callback` once when cancellation is requested (at once if it already was), unless the
    // registration has gone away by then.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancelState> state_;
};

// Copies share one cancellation.
class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->IsCancelled(); }
    // Requests cancellation once: the registered callbacks run now, in registration order.
    void Cancel() { state_->Cancel(); }
    // Cancels after `seconds` of unscaled time on `runtime` (a time-out); now for 0 or less.
    void CancelAfter(Runtime& runtime, float seconds);

private:
    std::shared_ptr<detail::CancelState> state_;
};

}  // namespace engine
