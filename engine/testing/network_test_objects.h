// Networked components and templates the network tests share.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/network_behaviour.h"
#include "engine/net/network_object.h"
#include "engine/scene/prefab.h"

namespace engine::testing {

// A player's networked component: an owner-written score, a server-written title and list, a
// server call (relayed to every client but the sender) and a client call.
class Avatar : public NetworkBehaviour {
public:
    NetworkVariable<int> score{this, 0, {.write = NetworkVariableWritePermission::Owner}};
    NetworkVariable<std::string> title{this, std::string("none")};
    NetworkList<int> marks{this};
    // Read permission is narrowed to the owner, while writing keeps the default that title also
    // uses.
    NetworkVariable<int> secret{this, 0, {.read = NetworkVariableReadPermission::Owner}};

    std::vector<std::pair<std::uint64_t, std::string>> pings;  // (sender, text) on the server
    std::vector<std::string> shouts;
    std::vector<std::pair<int, int>> scoreChanges;
    // Nothing in this class resets these four counters, so they add up over the avatar's whole
    // life.
    int spawns = 0;
    int despawns = 0;
    int gained = 0;
    int lost = 0;

    void PingServerRpc(std::string text, ServerRpcParams params = {}) {
        // The guard comes before any side effect: where RunsHere returns false, nothing is
        // recorded and no shout goes out.
        if (!RunsHere<&Avatar::PingServerRpc>(params, text)) return;
        pings.emplace_back(params.receive.senderClientId, text);
        ShoutClientRpc(text, ClientRpcParams::AllExcept({params.receive.senderClientId}));
    }
    // Unlike PingServerRpc, this one is registered without the ownership requirement, and it
    // records the ping without relaying it.
    void AnyonePingServerRpc(std::string text, ServerRpcParams params = {}) {
        if (!RunsHere<&Avatar::AnyonePingServerRpc>(params, text)) return;
        pings.emplace_back(params.receive.senderClientId, text);
    }
    void ShoutClientRpc(std::string text, ClientRpcParams params = {}) {
        if (!RunsHere<&Avatar::ShoutClientRpc>(params, text)) return;
        shouts.push_back(text);
    }

protected:
    void Awake() override {
        // Capturing this is fine because score is a member and goes away with the avatar. A change
        // from 0 to 7 is stored as the pair (0, 7).
        score.OnValueChanged.AddListener([this](const int& previous, const int& current) {
            scoreChanges.emplace_back(previous, current);
        });
    }
    void OnNetworkSpawn() override { ++spawns; }
    void OnNetworkDespawn() override { ++despawns; }
    void OnGainedOwnership() override { ++gained; }
    void OnLostOwnership() override { ++lost; }

private:
    // Each method that asks RunsHere is listed here. A call that non-owners may make needs
    // requireOwnership = false, as AnyonePingServerRpc has.
    RemoteCalls<Avatar> remoteCalls{this, ServerRpc<&Avatar::PingServerRpc>{},
                                    ServerRpc<&Avatar::AnyonePingServerRpc>{.requireOwnership = false},
                                    ClientRpc<&Avatar::ShoutClientRpc>{}};
};

inline Prefab AvatarPrefab(std::string name = "Avatar") {
    return Prefab{std::move(name), [](GameObject& root) {
                      root.AddComponent<NetworkObject>();
                      root.AddComponent<Avatar>();
                  }};
}

// A null object gives null, so the session scripts can pass a player object that does not exist
// yet and check just the result.
inline Avatar* AvatarOf(NetworkObject* object) { return object ? object->GetComponent<Avatar>() : nullptr; }

}  // namespace engine::testing
