#include "engine/services/embedded_services.h"

namespace engine {

EmbeddedServices::EmbeddedServices(EmbeddedServicesOptions options)
    : lobbies_(clock_, options.lobby),
      relay_(clock_, options.relay),
      friends_(clock_, accounts_),
      chat_(clock_),
      leaderboards_(clock_, accounts_) {}

EmbeddedServices::~EmbeddedServices() = default;

}  // namespace engine
