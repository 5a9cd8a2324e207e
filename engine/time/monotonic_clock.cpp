/*
 * Reads the system's steady clock in nanoseconds and keeps a RealClock supplied with a clock, so
 * its Now has one to call.
 */
#include "engine/time/monotonic_clock.h"

namespace engine {

MonotonicClock::Duration SteadyClock::Now() const {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

RealClock::RealClock() : clock_(std::make_shared<SteadyClock>()) {}

void RealClock::Use(std::shared_ptr<const MonotonicClock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

}  // namespace engine
