// Who takes part in the session: on the server the clients whose link is up and whose approval is
// open (with their time-out), the approval itself and the admitted clients with what they own; on
// a client its own approval and the reason it was sent away.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/net/connection_approval.h"
#include "engine/net/network_context.h"
#include "engine/scene/object.h"

namespace engine {

class NetworkObject;
class NetworkReplication;
class NetworkSceneSync;

// A client the server has admitted (or this peer's own client).
class NetworkClient {
public:
    explicit NetworkClient(std::uint64_t clientId = 0) : clientId_(clientId) {}
    std::uint64_t ClientId() const { return clientId_; }
    NetworkObject* PlayerObject() const { return playerObject_.Get(); }
    // The spawned objects it owns (server side).
    std::vector<NetworkObject*> OwnedObjects() const;

private:
    friend class NetworkConnections;
    std::uint64_t clientId_;
    Ref<NetworkObject> playerObject_;
    std::vector<Ref<NetworkObject>> ownedObjects_;
};

// A client whose link is up and whose approval is not decided yet.
struct PendingClient {
    std::uint64_t clientId = 0;
    double connectedAt = 0.0;  // unscaled seconds
    bool requested = false;    // its connection request arrived
    std::shared_ptr<ConnectionApprovalResponse> response;
};

class NetworkConnections {
public:
    // What admission raises into game code, and how it ends the session.
    struct Hooks {
        Event<std::uint64_t>& connected;
        Event<std::uint64_t>& disconnected;
        std::function<void()> endSession;  // ends it once what is queued before has run
    };

    NetworkConnections(NetworkContext& context, NetworkReplication& objects, NetworkSceneSync& scenes,
                       Hooks hooks);

    void SetApprovalCallback(ConnectionApprovalCallback callback) { approvalCallback_ = std::move(callback); }
    // A session starts: the reason the last one gave is forgotten.
    void Begin() { disconnectReason_.clear(); }
    // Forgets the clients of the session that ended (the reason stays readable).
    void Reset();

    // A link came up (server: a new pending client; client: the link to the server) or went down.
    void OnLinkUp(std::uint64_t transportId);
    void OnLinkDown(std::uint64_t transportId, bool timedOut);
    // Server: a connection request from a link (the host's own client has no link).
    void OnRequest(std::uint64_t clientId, const ConnectionRequestMessage& message);
    void RequestForHost();
    // Server: answers that have come in are carried out, clients pending too long are dropped.
    void ServicePending();
    void Disconnect(std::uint64_t clientId, const std::string& reason);
    // Client: the server approved this client, sent it the session's state, or gave a reason.
    void OnApproved(std::uint64_t clientId);
    void OnSynchronized();
    void OnDisconnectReason(std::string reason) { disconnectReason_ = std::move(reason); }

    // Keeps the owned lists and the player objects of the clients in step.
    void TrackOwner(NetworkObject& object, std::uint64_t clientId, bool add);

    const std::map<std::uint64_t, NetworkClient>& Connected() const { return connected_; }
    const std::map<std::uint64_t, PendingClient>& Pending() const { return pending_; }
    bool IsPending(std::uint64_t clientId) const { return pending_.contains(clientId); }
    bool IsAdmitted(std::uint64_t clientId) const { return connected_.contains(clientId); }
    std::vector<std::uint64_t> ConnectedIds() const;
    // The admitted clients with a link: everyone but the host's own client.
    std::vector<std::uint64_t> RemoteIds() const;
    const NetworkClient& LocalClient() const;
    NetworkObject* PlayerObjectOf(std::uint64_t clientId) const;
    const std::string& DisconnectReason() const { return disconnectReason_; }

private:
    void Answer(std::uint64_t clientId, std::shared_ptr<ConnectionApprovalResponse> response);
    void FinishApproval(std::uint64_t clientId);
    void Admit(std::uint64_t clientId, const ConnectionApprovalResponse& response);
    void Refuse(std::uint64_t clientId, const ConnectionApprovalResponse& response);
    void RemoveAdmitted(std::uint64_t clientId);

    NetworkContext& context_;
    NetworkReplication& objects_;
    NetworkSceneSync& scenes_;
    Hooks hooks_;
    ConnectionApprovalCallback approvalCallback_;
    std::uint64_t nextClientId_ = 1;
    std::map<std::uint64_t, NetworkClient> connected_;
    std::map<std::uint64_t, PendingClient> pending_;
    NetworkClient localClient_;
    std::string disconnectReason_;
};

}  // namespace engine
