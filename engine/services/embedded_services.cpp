/*
 * Builds the stores around one shared clock and account list, tells listeners when the backend
 * goes away, and lets one owner at a time hold the clock.
 */
#include "engine/services/embedded_services.h"

namespace engine {

// Members are built in declaration order, so clock_ and accounts_ have to stay declared above the
// stores that take them.
EmbeddedServices::EmbeddedServices(EmbeddedServicesOptions options)
    : lobbies_(clock_, options.lobby),
      relay_(clock_, options.relay),
      friends_(clock_, accounts_),
      chat_(clock_),
      leaderboards_(clock_, accounts_) {}

EmbeddedServices::~EmbeddedServices() {
    // Listeners remove themselves while they run.
    while (!shutdownListeners_.empty()) {
        // The entry is erased before the call, so a listener removing its own id finds nothing to
        // erase.
        auto listener = std::move(shutdownListeners_.begin()->second);
        shutdownListeners_.erase(shutdownListeners_.begin());
        listener();
    }
}

EmbeddedServices::ShutdownListenerId EmbeddedServices::AddShutdownListener(std::function<void()> listener) {
    shutdownListeners_.emplace(++nextShutdownListener_, std::move(listener));
    return nextShutdownListener_;
}

// Claiming again as the current owner succeeds.
bool EmbeddedServices::ClaimClock(const void* owner) {
    if (clockOwner_ && clockOwner_ != owner) return false;
    clockOwner_ = owner;
    return true;
}

void EmbeddedServices::ReleaseClock(const void* owner) {
    if (clockOwner_ == owner) clockOwner_ = nullptr;
}

void EmbeddedServices::RemoveShutdownListener(ShutdownListenerId id) { shutdownListeners_.erase(id); }

}  // namespace engine
