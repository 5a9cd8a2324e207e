// The online services' own clock: seconds that move only when advanced (by a test, or by the
// frame hook of the runtime that drives it), so expiry and rate limits are deterministic.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class ServiceClock {
public:
    double Now() const { return now_; }

    // Moves the clock forward and runs every listener once; negative or non-finite steps are ignored.
    void Advance(double seconds);

    // Listeners run after each advance, in the order they were added.
    using ListenerId = std::uint64_t;
    ListenerId OnAdvanced(std::function<void(double now)> listener);
    void RemoveListener(ListenerId id);

private:
    struct Listener {
        ListenerId id;
        std::function<void(double)> run;
    };
    double now_ = 0.0;
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 0;
};

}  // namespace engine
