/*
 * Holds the installed clients and one shared initialisation task, from which the state is derived
 * instead of being stored separately.
 */
#include "engine/services/online_services.h"

#include "engine/services/service_error.h"

namespace engine {

void OnlineServices::Install(ServiceClients clients) {
    clients_ = std::move(clients);
    // New clients must not inherit the old set's finished initialisation.
    initialization_ = {};
}

void OnlineServices::Uninstall() {
    clients_ = {};
    initialization_ = {};
}

Task<void> OnlineServices::InitializeAsync() {
    if (!clients_.initialize) {
        return Task<void>::FromError(std::make_exception_ptr(
            ServiceError::Unavailable(ServiceId::Authentication, "no online services are installed")));
    }
    // A pending or completed task is shared by all callers; a faulted or cancelled one is
    // replaced, which allows a retry.
    if (initialization_.IsValid() && !initialization_.IsFaulted() && !initialization_.IsCancelled()) return initialization_;
    initialization_ = clients_.initialize();
    return initialization_;
}

ServicesState OnlineServices::State() const {
    if (!initialization_.IsValid() || initialization_.IsFaulted() || initialization_.IsCancelled()) {
        return ServicesState::Uninitialized;
    }
    return initialization_.IsCompleted() ? ServicesState::Initialized : ServicesState::Initializing;
}

}  // namespace engine
