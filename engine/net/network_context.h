// What the network manager's collaborators share about the running session: the runtime and the
// configuration, this peer's role, state and client id, the links to the peers, the queue of
// calls into game code, and the counters.
#pragma once

#include <cstdint>
#include <string>

#include "engine/net/network_config.h"
#include "engine/net/network_event_queue.h"
#include "engine/net/network_links.h"
#include "engine/net/network_message.h"
#include "engine/net/network_state.h"

namespace engine {

class Runtime;

class NetworkContext {
public:
    static constexpr std::uint64_t ServerClientId = 0;

    NetworkContext(Runtime& runtime, NetworkConfig& config, NetworkLinks& links, NetworkEventQueue& events,
                   NetworkStatistics& statistics)
        : runtime(runtime), config(config), links(links), events(events), statistics(statistics) {}

    bool IsServer() const { return role == NetworkRole::Server || role == NetworkRole::Host; }
    bool IsClient() const { return role == NetworkRole::Client || role == NetworkRole::Host; }
    // Started and not ending: new work is taken.
    bool IsRunning() const {
        return state != NetworkConnectionState::Offline && state != NetworkConnectionState::ShuttingDown;
    }
    bool IsLocal(std::uint64_t clientId) const { return IsClient() && clientId == localClientId; }

    // Counts and logs a message that is not handled.
    void Drop(std::uint64_t fromClientId, MessageType type, const std::string& why);

    Runtime& runtime;
    NetworkConfig& config;
    NetworkLinks& links;
    NetworkEventQueue& events;
    NetworkStatistics& statistics;
    NetworkRole role = NetworkRole::None;
    NetworkConnectionState state = NetworkConnectionState::Offline;
    std::uint64_t localClientId = ServerClientId;
};

}  // namespace engine
