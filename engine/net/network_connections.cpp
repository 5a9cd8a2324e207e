/*
 * Takes a client from link to admission to removal on the server, and follows this peer's own
 * approval on a client. A new link becomes an entry in pending_, its request yields a shared
 * response, and FinishApproval either moves the client to connected_ or turns it away.
 * RequestForHost sends the host's own client, which has no link, down the same path. Game code
 * runs through context_.events and may change or end the session, so steps queued behind it look
 * the client up again by id. Message order on a link matters: approval, snapshot, player,
 * completion.
 */
#include "engine/net/network_connections.h"

#include <algorithm>
#include <exception>

#include "engine/log/log.h"
#include "engine/net/network_object.h"
#include "engine/net/network_replication.h"
#include "engine/net/network_scene_sync.h"
#include "engine/runtime/runtime.h"

namespace engine {

// Skips references whose object is gone. The list itself is not pruned here, as TrackOwner does
// that on its next call for the client.
std::vector<NetworkObject*> NetworkClient::OwnedObjects() const {
    std::vector<NetworkObject*> owned;
    for (const auto& ref : ownedObjects_) {
        if (NetworkObject* object = ref.Get()) owned.push_back(object);
    }
    return owned;
}

// The context, the two collaborators and the events inside hooks are held by reference, so they
// must outlive this object.
NetworkConnections::NetworkConnections(NetworkContext& context, NetworkReplication& objects,
                                       NetworkSceneSync& scenes, Hooks hooks)
    : context_(context), objects_(objects), scenes_(scenes), hooks_(std::move(hooks)) {}

// nextClientId_ and the approval callback are kept: ids go on counting, so a client of a later
// session does not get the id of an earlier one.
void NetworkConnections::Reset() {
    connected_.clear();
    pending_.clear();
    localClient_ = NetworkClient();
}

// ---------------------------------------------------------------------------------------------
// Links

void NetworkConnections::OnLinkUp(std::uint64_t transportId) {
    NetworkLinks& links = context_.links;
    // A link that is already known keeps its id; without this check it would get a second id and a
    // second pending entry.
    if (links.ByTransport(transportId)) return;
    if (context_.IsServer()) {
        // Ids start at 1, because 0 is ServerClientId and also the default local id that the host
        // uses.
        const std::uint64_t clientId = nextClientId_++;
        links.Add(transportId, clientId);
        PendingClient pending;
        pending.clientId = clientId;
        // Unscaled time keeps the approval time-out independent of the speed of game time.
        pending.connectedAt = context_.runtime.GetTime().UnscaledTime();
        pending_[clientId] = pending;
        return;
    }
    if (transportId != links.Transport()->ServerTransportId()) return;
    NetworkLinks::Peer& server = links.Add(transportId, NetworkContext::ServerClientId);
    links.Enqueue(server, NetworkDelivery::Reliable,
                  ConnectionRequestMessage{context_.config.connectionData});
}

void NetworkConnections::OnLinkDown(std::uint64_t transportId, bool timedOut) {
    if (context_.IsServer()) {
        const NetworkLinks::Peer* peer = context_.links.ByTransport(transportId);
        if (!peer) return;
        const std::uint64_t clientId = peer->clientId;
        context_.links.Remove(clientId, false);
        // A pending client was never announced as connected, so it leaves without a disconnected
        // event.
        if (pending_.erase(clientId) > 0) {
            Log::Info("Pending client {} left", clientId);
            return;
        }
        Log::Info("Client {} {}", clientId, timedOut ? "timed out" : "disconnected");
        // The removal waits behind what is already queued, such as the second half of Admit, so a
        // client admitted in the same pass is announced as connected before it is announced as
        // gone.
        context_.events.Then([this, clientId] { RemoveAdmitted(clientId); });
        return;
    }
    Log::Info("{}", timedOut ? "The connection to the server timed out" : "Disconnected from the server");
    // The id is captured by value, because context_.localClientId may have changed by the time the
    // call runs.
    context_.events.Raise([this, id = context_.localClientId] { hooks_.disconnected.Invoke(id); });
    hooks_.endSession();
}

void NetworkConnections::Disconnect(std::uint64_t clientId, const std::string& reason) {
    if (!context_.IsServer()) {
        Log::Error("Only the server can disconnect clients");
        return;
    }
    if (context_.IsLocal(clientId)) {
        Log::Error("The host cannot disconnect its own client; shut the network down instead");
        return;
    }
    NetworkLinks::Peer* peer = context_.links.ByClient(clientId);
    if (!peer) {
        Log::Warning("Client {} is not connected", clientId);
        return;
    }
    // The reason must be queued before Remove, which closes the link it travels on.
    if (!reason.empty())
        context_.links.Enqueue(*peer, NetworkDelivery::Reliable, DisconnectReasonMessage{reason});
    context_.links.Remove(clientId, true);
    if (pending_.erase(clientId) > 0) return;
    RemoveAdmitted(clientId);
}

// Erasing comes first and decides the rest: a second call for the same id finds nothing and raises
// no second event. While the objects are released, TrackOwner no longer finds the client, and
// listeners no longer see it among the connected ones.
void NetworkConnections::RemoveAdmitted(std::uint64_t clientId) {
    if (connected_.erase(clientId) == 0) return;
    objects_.ReleaseOwnedBy(clientId);
    context_.events.Raise([this, clientId] { hooks_.disconnected.Invoke(clientId); });
}

// ---------------------------------------------------------------------------------------------
// Approval

void NetworkConnections::OnRequest(std::uint64_t clientId, const ConnectionRequestMessage& message) {
    auto it = pending_.find(clientId);
    if (it == pending_.end()) return;
    it->second.requested = true;
    // Shared between the callback, the queued Answer and the pending entry. Game code may leave
    // Pending set, keep the pointer and decide later; ServicePending then picks the decision up.
    auto response = std::make_shared<ConnectionApprovalResponse>();
    if (!context_.config.connectionApproval) {
        response->Approved = true;
        response->CreatePlayerObject = context_.config.playerPrefab.has_value();
    } else if (!approvalCallback_) {
        Log::Error("Connection approval is on but no approval callback is set; client {} is refused",
                   clientId);
    } else {
        // The payload is copied, since the call may run after OnRequest has returned and the
        // message is gone.
        context_.events.Raise([this, clientId, payload = message.payload, response] {
            try {
                approvalCallback_(ConnectionApprovalRequest{payload, clientId}, response);
            } catch (const std::exception& e) {
                Log::Error("The approval of client {} failed: {}", clientId, e.what());
                // Both flags are reset, so a callback that throws after setting either one leads
                // to a refusal at once, not to an approval or a wait for the time-out.
                response->Approved = false;
                response->Pending = false;
            }
        });
    }
    // Queued after the callback, so Answer sees what the callback has written.
    context_.events.Then([this, clientId, response] { Answer(clientId, response); });
}

// OnRequest ignores ids without a pending entry, so the host's client gets one here in place of
// the one OnLinkUp makes for a link.
void NetworkConnections::RequestForHost() {
    PendingClient own;
    own.clientId = context_.localClientId;
    own.connectedAt = context_.runtime.GetTime().UnscaledTime();
    pending_[own.clientId] = own;
    OnRequest(own.clientId, ConnectionRequestMessage{context_.config.connectionData});
}

void NetworkConnections::Answer(std::uint64_t clientId,
                                std::shared_ptr<ConnectionApprovalResponse> response) {
    // The client may have left while the callback was waiting or running.
    auto it = pending_.find(clientId);
    if (it == pending_.end()) return;
    it->second.response = std::move(response);
    // An undecided response, or one that arrives during a scene load, stays in the entry until a
    // later ServicePending call finds it ready.
    if (!it->second.response->Pending && !scenes_.LoadInFlight()) FinishApproval(clientId);
}

void NetworkConnections::ServicePending() {
    if (pending_.empty()) return;
    const double now = context_.runtime.GetTime().UnscaledTime();
    // The ids are copied because FinishApproval erases entries and can run game code, either of
    // which could invalidate an iterator over pending_. For the same reason each round checks the
    // session and looks the id up anew.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, client] : pending_) ids.push_back(id);
    for (const std::uint64_t id : ids) {
        if (!context_.IsRunning()) return;
        auto it = pending_.find(id);
        if (it == pending_.end()) continue;
        PendingClient& client = it->second;
        // A decided client is exempt from the time-out, even while a scene load holds it back. The
        // others are dropped whether they sent no request or still await a decision: with a limit
        // of 10 s, a client linked at 5.0 stays at 15.0 and goes at the first call after it.
        if (client.response && !client.response->Pending) {
            if (!scenes_.LoadInFlight()) FinishApproval(id);
        } else if (now - client.connectedAt > context_.config.clientConnectionBufferTimeout) {
            if (context_.IsLocal(id)) {
                Log::Error("The host's own connection was never approved; the session ends");
                hooks_.endSession();
                return;
            }
            Log::Warning("Client {} was still pending after {} s and is dropped", id,
                         context_.config.clientConnectionBufferTimeout);
            pending_.erase(it);
            context_.links.Remove(id, true);
        }
    }
}

void NetworkConnections::FinishApproval(std::uint64_t clientId) {
    auto it = pending_.find(clientId);
    if (it == pending_.end() || !it->second.response) return;
    // Copied by value, because game code may still hold the shared response and change it later.
    const ConnectionApprovalResponse response = *it->second.response;
    // The entry goes before the outcome is carried out, so a client is never pending and admitted
    // at once.
    pending_.erase(it);
    if (response.Approved) {
        Admit(clientId, response);
    } else {
        Refuse(clientId, response);
    }
}

void NetworkConnections::Refuse(std::uint64_t clientId, const ConnectionApprovalResponse& response) {
    // The host's client has no link to close, and the session cannot go on without it.
    if (context_.IsLocal(clientId)) {
        Log::Error("The host's own connection was refused by the approval; the session ends");
        hooks_.endSession();
        return;
    }
    Log::Info("Client {} was not approved", clientId);
    NetworkLinks::Peer* peer = context_.links.ByClient(clientId);
    if (!peer) return;
    if (!response.Reason.empty())
        context_.links.Enqueue(*peer, NetworkDelivery::Reliable, DisconnectReasonMessage{response.Reason});
    context_.links.Remove(clientId, true);
}

void NetworkConnections::Admit(std::uint64_t clientId, const ConnectionApprovalResponse& response) {
    // Changes made before this point reach the existing clients as changes and the new one in
    // its snapshot, never both.
    objects_.FlushDirtyVariables();
    const bool local = context_.IsLocal(clientId);
    if (!local) {
        NetworkLinks::Peer* peer = context_.links.ByClient(clientId);
        if (!peer) return;
        ConnectionApprovedMessage approved;
        approved.clientId = clientId;
        if (context_.config.enableSceneManagement) approved.scenes = scenes_.LoadedSceneNames();
        // The approval must precede the snapshot on the reliable link: it gives the client its id,
        // which TrackOwner there compares to recognise its own player object.
        context_.links.Enqueue(*peer, NetworkDelivery::Reliable, approved);
        objects_.SendSnapshot(*peer, clientId);
    }
    // The entry has to exist before SpawnPlayer runs, since TrackOwner ignores owners that are not
    // in connected_.
    connected_.emplace(clientId, NetworkClient(clientId));
    // The player object (whose making runs game code) comes after what is queued already.
    context_.events.Then([this, clientId, response, local] {
        // The client may have been removed while this work was queued; it then gets neither a
        // player nor a connected event.
        if (!connected_.contains(clientId)) return;
        if (response.CreatePlayerObject) objects_.SpawnPlayer(clientId, response);
        if (local) {
            context_.state = NetworkConnectionState::Connected;
        } else if (NetworkLinks::Peer* peer = context_.links.ByClient(clientId)) {
            // Sent after the player is spawned, so the client leaves Synchronizing, and raises its
            // own connected event, only after that.
            context_.links.Enqueue(*peer, NetworkDelivery::Reliable, SynchronizationCompleteMessage{});
        }
        context_.events.Raise([this, clientId] { hooks_.connected.Invoke(clientId); });
    });
}

// ---------------------------------------------------------------------------------------------
// Client side

void NetworkConnections::OnApproved(std::uint64_t clientId) {
    context_.localClientId = clientId;
    context_.state = NetworkConnectionState::Synchronizing;
    // A fresh record also drops the player reference of an earlier session.
    localClient_ = NetworkClient(clientId);
}

void NetworkConnections::OnSynchronized() {
    context_.events.Then([this] {
        // Checked when the work runs, not when it is queued: a session that is shutting down
        // meanwhile raises no event, and a repeated message finds Connected and does nothing.
        if (context_.state != NetworkConnectionState::Synchronizing) return;
        context_.state = NetworkConnectionState::Connected;
        context_.events.Raise([this, id = context_.localClientId] { hooks_.connected.Invoke(id); });
    });
}

// ---------------------------------------------------------------------------------------------
// Clients and what they own

std::vector<std::uint64_t> NetworkConnections::ConnectedIds() const {
    std::vector<std::uint64_t> ids;
    ids.reserve(connected_.size());
    for (const auto& [id, client] : connected_) ids.push_back(id);
    return ids;
}

std::vector<std::uint64_t> NetworkConnections::RemoteIds() const {
    std::vector<std::uint64_t> ids;
    ids.reserve(connected_.size());
    for (const auto& [id, client] : connected_) {
        // Besides the host's client, this leaves out one whose link has gone but whose
        // RemoveAdmitted is still queued.
        if (context_.links.HasClient(id)) ids.push_back(id);
    }
    return ids;
}

// On a host TrackOwner writes to the entry in connected_, so that one is current. localClient_
// serves clients, and the host until it is admitted.
const NetworkClient& NetworkConnections::LocalClient() const {
    if (context_.role == NetworkRole::Host) {
        if (auto it = connected_.find(context_.localClientId); it != connected_.end()) return it->second;
    }
    return localClient_;
}

NetworkObject* NetworkConnections::PlayerObjectOf(std::uint64_t clientId) const {
    auto it = connected_.find(clientId);
    return it == connected_.end() ? nullptr : it->second.PlayerObject();
}

void NetworkConnections::TrackOwner(NetworkObject& object, std::uint64_t clientId, bool add) {
    if (context_.IsServer()) {
        auto it = connected_.find(clientId);
        if (it == connected_.end()) return;
        auto& owned = it->second.ownedObjects_;
        // Removes the object itself as well as dead references, so adding twice leaves one entry:
        // adding B to [A, dead, B] gives [A, B].
        std::erase_if(owned, [&](const Ref<NetworkObject>& ref) { return ref.Get() == &object || !ref; });
        if (add) owned.emplace_back(&object);
        if (object.IsPlayerObject()) {
            if (add) {
                // Removal below clears the player only if it is still this object, so a late
                // removal of an old player leaves its successor in place.
                it->second.playerObject_ = &object;
            } else if (it->second.playerObject_.Get() == &object) {
                it->second.playerObject_ = nullptr;
            }
        }
        return;
    }
    if (clientId != context_.localClientId || !object.IsPlayerObject()) return;
    if (add) {
        localClient_.playerObject_ = &object;
    } else if (localClient_.playerObject_.Get() == &object) {
        localClient_.playerObject_ = nullptr;
    }
}

}  // namespace engine
