// What a network manager is set up with: the connection payload a client sends, the player
// template, the registered network templates, approval, time-outs, the tick rate and the limits
// on what a peer may make this peer read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/network_value.h"
#include "engine/scene/prefab.h"

namespace engine {

// The templates the server may spawn; clients build them by a stable id made from the name.
class NetworkPrefabs {
public:
    // False (and an error logged) for an empty name, a name already there, or an id clash.
    bool Add(Prefab prefab);
    bool Remove(std::string_view name);
    const Prefab* Find(std::string_view name) const;
    const Prefab* FindById(std::uint32_t id) const;
    std::size_t Count() const { return byId_.size(); }
    // The id of a template name (32-bit FNV-1a of its UTF-8 bytes).
    static std::uint32_t IdOf(std::string_view name);

private:
    std::map<std::uint32_t, Prefab> byId_;
};

struct NetworkConfig {
    // Sent by a client with its connection request; the server's approval reads it.
    std::vector<std::uint8_t> connectionData;
    // Spawned for each approved client that the approval asks for one; also a network template.
    std::optional<Prefab> playerPrefab;
    NetworkPrefabs prefabs;
    // Without approval every client is let in; with it and no callback, none is.
    bool connectionApproval = false;
    // A client still pending this long after its link came up is dropped (unscaled seconds).
    float clientConnectionBufferTimeout = 10.0f;
    bool enableSceneManagement = true;
    // Network ticks per second: changes and transform updates are sent once per tick.
    int tickRate = 30;
    NetworkReadLimits readLimits;
    // A received payload over this size is dropped unread.
    std::size_t maxReceivePayload = std::size_t{1} << 20;
};

}  // namespace engine
