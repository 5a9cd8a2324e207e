// The network manager of one runtime (runtime.Get<NetworkManager>()): starts this peer as host,
// server or client over a transport, admits clients (approval, pending clients and their
// time-out), spawns network objects and keeps them in step on every peer, carries remote calls
// and network variables, and drives networked scene loading.
//
// It plugs into the frame loop: received messages are handled at EarlyUpdate, and at LateUpdate
// the network tick runs and everything queued in the frame is sent, one batch per peer and
// channel. Client ids: the host's own client is 0; every connection gets a fresh id, never
// reused within the session. Every received message is read with the bounded buffer
// serialiser; one that does not parse, or that a peer had no right to send, is dropped with a
// log line and the session goes on.
//
// The manager conducts; its collaborators each do one job: NetworkConnections (pending clients,
// approval, time-outs), NetworkReplication (objects and variables), NetworkRemoteCalls,
// NetworkSceneSync, over NetworkLinks (peers and batches). What the manager raises into game code
// while it works (events, approval, hooks, calls) waits in a NetworkEventQueue and runs, in the
// order it happened, when that work is done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/net/connection_approval.h"
#include "engine/net/network_config.h"
#include "engine/net/network_connections.h"
#include "engine/net/network_context.h"
#include "engine/net/network_event_queue.h"
#include "engine/net/network_links.h"
#include "engine/net/network_message.h"
#include "engine/net/network_prefab_handler.h"
#include "engine/net/network_remote_calls.h"
#include "engine/net/network_replication.h"
#include "engine/net/network_scene_manager.h"
#include "engine/net/network_scene_sync.h"
#include "engine/net/network_state.h"
#include "engine/net/network_transport.h"
#include "engine/net/remote_call.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/object.h"

namespace engine {

class NetworkBehaviour;
class NetworkObject;
class Scene;

class NetworkManager {
public:
    static constexpr std::uint64_t ServerClientId = NetworkContext::ServerClientId;

    explicit NetworkManager(Runtime& runtime);
    ~NetworkManager();
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    // The manager of the current runtime, when it has one.
    static NetworkManager* Singleton();

    Runtime& GetRuntime() const { return runtime_; }
    NetworkConfig& Config() { return config_; }
    void SetTransport(std::unique_ptr<NetworkTransport> transport);
    NetworkTransport* Transport() const { return links_.Transport(); }
    void SetConnectionApprovalCallback(ConnectionApprovalCallback callback) {
        connections_.SetApprovalCallback(std::move(callback));
    }

    // Each returns false (and logs) when already running, without a transport, or when the
    // transport cannot start.
    bool StartHost();
    bool StartServer();
    bool StartClient();
    // Ends the session on this peer; what was queued this frame is sent first unless discarded.
    // Called from game code that the manager runs while it handles the network (a hook, an
    // event), the session ends as soon as that code returns.
    void Shutdown(bool discardMessageQueue = false);

    NetworkRole Role() const { return context_.role; }
    NetworkConnectionState ConnectionState() const { return context_.state; }
    bool IsServer() const { return context_.IsServer(); }
    bool IsClient() const { return context_.IsClient(); }
    bool IsHost() const { return context_.role == NetworkRole::Host; }
    bool IsListening() const { return context_.state != NetworkConnectionState::Offline; }
    // A client that has been approved and has received the session's state (the host: approved).
    bool IsConnectedClient() const { return context_.state == NetworkConnectionState::Connected; }
    std::uint64_t LocalClientId() const { return context_.localClientId; }

    // Server: the admitted clients (with the host's own), and those still pending.
    const std::map<std::uint64_t, NetworkClient>& ConnectedClients() const {
        return connections_.Connected();
    }
    std::vector<std::uint64_t> ConnectedClientsIds() const { return connections_.ConnectedIds(); }
    const std::map<std::uint64_t, PendingClient>& PendingClients() const { return connections_.Pending(); }
    // This peer's own client (its player object on a client, too).
    const NetworkClient& LocalClient() const { return connections_.LocalClient(); }
    // Server: disconnects a client (pending or admitted), sending the reason first when given.
    void DisconnectClient(std::uint64_t clientId, const std::string& reason = {});
    // Client: the reason the server gave when it disconnected this client.
    const std::string& DisconnectReason() const { return connections_.DisconnectReason(); }

    NetworkObject* FindSpawnedObject(std::uint64_t networkObjectId) const {
        return objects_.Find(networkObjectId);
    }
    std::vector<NetworkObject*> SpawnedObjects() const { return objects_.Spawned(); }
    NetworkObject* GetPlayerNetworkObject(std::uint64_t clientId) const;

    NetworkPrefabHandler& PrefabHandler() { return prefabHandler_; }
    NetworkSceneManager& SceneManager() { return sceneManager_; }
    std::uint64_t NetworkTickCount() const { return tickCount_; }
    const NetworkStatistics& Statistics() const { return statistics_; }

    Event<> serverStarted;
    Event<> clientStarted;
    Event<std::uint64_t> clientConnected;
    Event<std::uint64_t> clientDisconnected;
    Event<> transportFailure;
    Event<bool> serverStopped;  // (was host)
    Event<bool> clientStopped;  // (was host)

private:
    friend class NetworkObject;
    friend class NetworkBehaviour;
    friend class NetworkSceneManager;

    using Payload = std::shared_ptr<const std::vector<std::uint8_t>>;

    // Frame phases.
    void ReceivePhase();
    void SendPhase();

    // Transport events; what they mean for game code is queued and run when the pass ends.
    void HandleTransportEvent(TransportEvent& event);
    // Returns false once it paused: the rest of the payload then waits in the deferred queue.
    bool HandleData(std::uint64_t transportId, NetworkDelivery channel, const Payload& payload);
    void ResumeDeferred();
    // False: stop handling this payload for now (a scene load the server asked for runs).
    bool HandleServerMessage(std::uint64_t clientId, NetworkMessage& message, const Payload& payload);
    bool HandleClientMessage(NetworkMessage& message, const Payload& payload);
    // Queues the handling of a received message behind what was received before it.
    template <class F>
    void Handle(MessageType type, std::uint64_t from, F&& handle);

    bool StartCommon(NetworkRole role);
    // Ends the session once the calls queued before this decision have run.
    void RequestStop(bool discardMessageQueue);
    void StopSession(bool discardMessageQueue);

    // For network objects, behaviours and the scene manager.
    bool SpawnOnServer(NetworkObject& object, std::uint64_t ownerClientId, bool playerObject,
                       bool destroyWithScene);
    void DespawnOnServer(NetworkObject& object, bool destroy);
    bool ChangeOwnershipOnServer(NetworkObject& object, std::uint64_t clientId);
    bool SetParentOnServer(NetworkObject& object, NetworkObject* parent, bool worldPositionStays);
    void OnObjectDestroyed(NetworkObject& object);
    void NoteDirty(NetworkBehaviour& behaviour) { objects_.NoteDirty(behaviour); }
    void SendRpc(NetworkBehaviour& behaviour, MessageType type, std::uint8_t level, std::uint16_t index,
                 NetworkDelivery delivery, std::span<const std::uint8_t> arguments,
                 const std::vector<std::uint64_t>& targets) {
        calls_.Send(behaviour, type, level, index, delivery, arguments, targets);
    }
    SceneEventProgressStatus LoadNetworkedScene(const std::string& sceneName, LoadSceneMode mode);
    // Client: its approval arrived (the session's objects may still be on their way).
    bool IsApproved() const;

    Runtime& runtime_;
    NetworkConfig config_;
    NetworkStatistics statistics_;
    NetworkLinks links_;
    NetworkEventQueue events_;
    NetworkContext context_;
    NetworkPrefabHandler prefabHandler_;
    NetworkSceneManager sceneManager_;
    NetworkConnections connections_;
    NetworkReplication objects_;
    NetworkRemoteCalls calls_;
    NetworkSceneSync scenes_;
    std::vector<Runtime::HookId> hooks_;
    ListenerId sceneLoadedListener_ = 0;
    ListenerId sceneUnloadedListener_ = 0;

    std::deque<TransportEvent> deferred_;  // held while a scene load the server asked for runs
    double tickAccumulator_ = 0.0;
    std::uint64_t tickCount_ = 0;
};

}  // namespace engine
