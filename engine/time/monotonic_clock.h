// Monotonic clocks for measuring real durations (profiling, stopwatches). Game logic never reads
// them: it runs on the runtime's virtual clock (Time). A runtime measures with RealClock, the
// system's steady clock unless a test puts a manual clock in its place.
#pragma once

#include <chrono>
#include <memory>

namespace engine {

class MonotonicClock {
public:
    using Duration = std::chrono::nanoseconds;
    virtual ~MonotonicClock() = default;
    // Time since an arbitrary fixed point; never goes back.
    virtual Duration Now() const = 0;
};

class SteadyClock final : public MonotonicClock {
public:
    Duration Now() const override;
};

// Moves only when told to.
class ManualClock final : public MonotonicClock {
public:
    Duration Now() const override { return now_; }
    // Negative amounts are ignored: the clock never goes back.
    void Advance(Duration amount) {
        if (amount > Duration::zero()) now_ += amount;
    }

private:
    Duration now_{0};
};

// The monotonic clock of one runtime (runtime.Get<RealClock>()).
class RealClock {
public:
    RealClock();
    MonotonicClock::Duration Now() const { return clock_->Now(); }
    // A null clock puts the steady clock back.
    void Use(std::shared_ptr<const MonotonicClock> clock);

private:
    std::shared_ptr<const MonotonicClock> clock_;
};

}  // namespace engine
