// The script that a UDP host and client follow in the network tests, in one process or two:
// the client is approved by its payload, calls a server method on its player object, and the
// two then answer each other through network variables until the client leaves.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/net/network_manager.h"
#include "engine/testing/network_test_objects.h"

namespace engine::testing {

inline const std::string kUdpSessionPayload = "let me in";

// Approval on the payload, and the avatar as every player's object.
inline void ConfigureUdpSession(NetworkManager& manager, bool host) {
    manager.Config().playerPrefab = AvatarPrefab();
    manager.Config().enableSceneManagement = false;
    if (host) {
        manager.Config().connectionApproval = true;
        manager.SetConnectionApprovalCallback(
            [](const ConnectionApprovalRequest& request,
               const std::shared_ptr<ConnectionApprovalResponse>& response) {
                const std::string payload(request.Payload.begin(), request.Payload.end());
                response->Approved = request.ClientNetworkId == NetworkManager::ServerClientId ||
                                     payload == kUdpSessionPayload;
                response->CreatePlayerObject = response->Approved;
                if (!response->Approved) response->Reason = "wrong payload";
            });
    } else {
        manager.Config().connectionData.assign(kUdpSessionPayload.begin(), kUdpSessionPayload.end());
    }
}

// Host side: answers "hello" with a title, the score 7 with another, and counts clean leaves.
class UdpHostScript {
public:
    explicit UdpHostScript(NetworkManager& manager) : manager_(manager) {
        manager_.clientDisconnected.AddListener([this](std::uint64_t id) {
            if (answered_.contains(id)) ++finishedClients_;
        });
    }
    void Step() {
        for (const auto& [id, client] : manager_.ConnectedClients()) {
            Avatar* avatar = AvatarOf(client.PlayerObject());
            if (id == NetworkManager::ServerClientId || !avatar) continue;
            if (avatar->title.Value() == "none" && !avatar->pings.empty() &&
                avatar->pings.back().second == "hello")
                avatar->title.SetValue("welcome hello");
            if (avatar->score.Value() == 7 && avatar->title.Value() != "got 7") {
                avatar->title.SetValue("got 7");
                answered_.insert(id);
            }
        }
    }
    // Clients that went through the whole exchange and then left.
    int FinishedClients() const { return finishedClients_; }

private:
    NetworkManager& manager_;
    std::set<std::uint64_t> answered_;
    int finishedClients_ = 0;
};

// Client side: says hello once approved, sets its score when welcomed, done at "got 7".
class UdpClientScript {
public:
    explicit UdpClientScript(NetworkManager& manager) : manager_(manager) {}
    void Step() {
        if (!manager_.IsConnectedClient()) return;
        approved_ = true;
        Avatar* avatar = AvatarOf(manager_.LocalClient().PlayerObject());
        if (!avatar) return;
        if (!pinged_) {
            avatar->PingServerRpc("hello");
            pinged_ = true;
        }
        if (avatar->title.Value() == "welcome hello" && avatar->score.Value() != 7) avatar->score.SetValue(7);
        if (avatar->title.Value() == "got 7") done_ = true;
    }
    bool Approved() const { return approved_; }
    bool Done() const { return done_; }

private:
    NetworkManager& manager_;
    bool approved_ = false;
    bool pinged_ = false;
    bool done_ = false;
};

}  // namespace engine::testing
