// The in-process online services that every runtime of the process shares: one backend object
// holds the state of each service, its clock and the test controls. Runtimes reach it through
// the clients that Connect installs (see online_services.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/services/account_store.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/chat_store.h"
#include "engine/services/cloud_functions.h"
#include "engine/services/cloud_save_store.h"
#include "engine/services/friends_store.h"
#include "engine/services/leaderboard_store.h"
#include "engine/services/lobby_store.h"
#include "engine/services/moderation_recorder.h"
#include "engine/services/relay_store.h"
#include "engine/services/remote_config.h"
#include "engine/services/service_clock.h"
#include "engine/services/service_controls.h"

namespace engine {

class EmbeddedServicesClient;
class Runtime;

// How a runtime connects: its profile (whose stable player id it signs in as), an optional
// player id that replaces the profile's, and whether its frames move the service clock.
struct EmbeddedConnectOptions {
    std::string profile;   // empty: the runtime's name
    std::string playerId;  // empty: the profile's stable id
    bool drivesClock = false;
};

struct EmbeddedServicesOptions {
    LobbyLimits lobby;
    RelayLimits relay;
};

class EmbeddedServices {
public:
    explicit EmbeddedServices(EmbeddedServicesOptions options = {});
    ~EmbeddedServices();
    EmbeddedServices(const EmbeddedServices&) = delete;
    EmbeddedServices& operator=(const EmbeddedServices&) = delete;

    // Installs embedded clients into runtime.Get<OnlineServices>(). The backend must outlive the
    // runtime, or the runtime's calls fail with disposed errors once it is gone.
    EmbeddedServicesClient& Connect(Runtime& runtime, EmbeddedConnectOptions options = {});

    ServiceClock& Clock() { return clock_; }
    ServiceControls& Controls() { return controls_; }

    AccountStore& Accounts() { return accounts_; }
    LobbyStore& Lobbies() { return lobbies_; }
    RelayStore& Relay() { return relay_; }
    FriendsStore& Friends() { return friends_; }
    ChatStore& Chat() { return chat_; }
    CloudFunctionRegistry& Functions() { return functions_; }
    RemoteConfigStore& RemoteConfig() { return remoteConfig_; }
    ModerationRecorder& Reports() { return reports_; }
    CloudSaveStore& CloudSave() { return cloudSave_; }
    LeaderboardStore& Leaderboards() { return leaderboards_; }
    AnalyticsRecorder& Analytics() { return analytics_; }

    // One runtime at a time may move the clock with its frames; a second claim is refused.
    bool ClaimClock(const void* owner);
    void ReleaseClock(const void* owner);

    // Called when the backend goes away (connected clients detach themselves).
    using ShutdownListenerId = std::uint64_t;
    ShutdownListenerId AddShutdownListener(std::function<void()> listener);
    void RemoveShutdownListener(ShutdownListenerId id);

private:
    const void* clockOwner_ = nullptr;
    std::map<ShutdownListenerId, std::function<void()>> shutdownListeners_;
    ShutdownListenerId nextShutdownListener_ = 0;
    ServiceClock clock_;
    ServiceControls controls_;
    AccountStore accounts_;
    LobbyStore lobbies_;
    RelayStore relay_;
    FriendsStore friends_;
    ChatStore chat_;
    CloudFunctionRegistry functions_;
    RemoteConfigStore remoteConfig_;
    ModerationRecorder reports_;
    CloudSaveStore cloudSave_;
    LeaderboardStore leaderboards_;
    AnalyticsRecorder analytics_;
};

}  // namespace engine
