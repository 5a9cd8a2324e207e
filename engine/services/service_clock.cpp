/*
 * Moves service time forward by hand and tells the listeners the new time, after now_ has been
 * updated.
 */
#include "engine/services/service_clock.h"

#include <cmath>

namespace engine {

void ServiceClock::Advance(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return;
    now_ += seconds;
    // Listeners may add or remove listeners while running, so the loop uses a copy; one removed
    // during this advance still runs.
    const auto snapshot = listeners_;
    for (const auto& listener : snapshot) listener.run(now_);
}

ServiceClock::ListenerId ServiceClock::OnAdvanced(std::function<void(double)> listener) {
    // Ids start at 1 and are not reused after removal.
    listeners_.push_back({++nextId_, std::move(listener)});
    return nextId_;
}

void ServiceClock::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; });
}

}  // namespace engine
