// A runtime's connection to the embedded services (a runtime slot, made by
// EmbeddedServices::Connect). Calls run against the shared backend after their injected latency
// on this runtime's clock and complete in its frame (EarlyUpdate); events for this runtime are
// delivered in its frames too, and events caused by one of its own calls arrive just before that
// call completes.
#pragma once

#include <memory>
#include <string>

#include "engine/services/chat_store.h"
#include "engine/services/embedded_services.h"

namespace engine {

class Runtime;

namespace detail {
class EmbeddedConnection;
}

class EmbeddedServicesClient {
public:
    explicit EmbeddedServicesClient(Runtime& runtime);
    ~EmbeddedServicesClient();
    EmbeddedServicesClient(const EmbeddedServicesClient&) = delete;
    EmbeddedServicesClient& operator=(const EmbeddedServicesClient&) = delete;

    // Connects this runtime (again) and installs the embedded clients into its OnlineServices.
    void Attach(EmbeddedServices& backend, EmbeddedConnectOptions options);
    // Uninstalls the clients; calls still running fail with a disposed error.
    void Detach();
    bool IsAttached() const;

    const std::string& Profile() const;
    // The player id that the next sign-in uses instead of the profile's (empty: the profile's).
    void SetPlayerIdOverride(std::string playerId);
    ChatStore::SessionId ChatSession() const;

private:
    Runtime& runtime_;
    std::shared_ptr<detail::EmbeddedConnection> connection_;
};

}  // namespace engine
