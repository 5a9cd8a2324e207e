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
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/event/event.h"
#include "engine/net/connection_approval.h"
#include "engine/net/network_config.h"
#include "engine/net/network_message.h"
#include "engine/net/network_prefab_handler.h"
#include "engine/net/network_scene_manager.h"
#include "engine/net/network_transport.h"
#include "engine/net/remote_call.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/object.h"

namespace engine {

class NetworkBehaviour;
class NetworkObject;
class NetworkVariableBase;
class Scene;

// A client the server has admitted (or this peer's own client).
class NetworkClient {
public:
    explicit NetworkClient(std::uint64_t clientId = 0) : clientId_(clientId) {}
    std::uint64_t ClientId() const { return clientId_; }
    NetworkObject* PlayerObject() const { return playerObject_.Get(); }
    // The spawned objects it owns (server side).
    std::vector<NetworkObject*> OwnedObjects() const;

private:
    friend class NetworkManager;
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

struct NetworkStatistics {
    std::uint64_t messagesSent = 0;
    std::uint64_t messagesReceived = 0;
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    std::uint64_t messagesDropped = 0;  // malformed or not allowed
};

class NetworkManager {
public:
    static constexpr std::uint64_t ServerClientId = 0;

    explicit NetworkManager(Runtime& runtime);
    ~NetworkManager();
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    // The manager of the current runtime, when it has one.
    static NetworkManager* Singleton();

    Runtime& GetRuntime() const { return runtime_; }
    NetworkConfig& Config() { return config_; }
    void SetTransport(std::unique_ptr<NetworkTransport> transport);
    NetworkTransport* Transport() const { return transport_.get(); }
    void SetConnectionApprovalCallback(ConnectionApprovalCallback callback) {
        approvalCallback_ = std::move(callback);
    }

    // Each returns false (and logs) when already running, without a transport, or when the
    // transport cannot start.
    bool StartHost();
    bool StartServer();
    bool StartClient();
    // Ends the session on this peer; what was queued this frame is sent first unless discarded.
    void Shutdown(bool discardMessageQueue = false);

    bool IsServer() const { return isServer_; }
    bool IsClient() const { return isClient_; }
    bool IsHost() const { return isServer_ && isClient_; }
    bool IsListening() const { return isListening_; }
    // A client that has been approved and has received the session's state (the host: approved).
    bool IsConnectedClient() const { return isConnectedClient_; }
    std::uint64_t LocalClientId() const { return localClientId_; }

    // Server: the admitted clients (with the host's own), and those still pending.
    const std::map<std::uint64_t, NetworkClient>& ConnectedClients() const { return connected_; }
    std::vector<std::uint64_t> ConnectedClientsIds() const;
    const std::map<std::uint64_t, PendingClient>& PendingClients() const { return pending_; }
    // This peer's own client (its player object on a client, too).
    const NetworkClient& LocalClient() const;
    // Server: disconnects a client (pending or admitted), sending the reason first when given.
    void DisconnectClient(std::uint64_t clientId, const std::string& reason = {});
    // Client: the reason the server gave when it disconnected this client.
    const std::string& DisconnectReason() const { return disconnectReason_; }

    NetworkObject* FindSpawnedObject(std::uint64_t networkObjectId) const;
    std::vector<NetworkObject*> SpawnedObjects() const;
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

    struct Peer {
        std::uint64_t clientId = 0;
        std::uint64_t transportId = 0;
        std::vector<std::uint8_t> outbox[2];  // by NetworkDelivery
    };
    using SceneKey = std::pair<std::string, std::uint32_t>;

    // Frame phases.
    void ReceivePhase();
    void SendPhase();

    // Transport events.
    void HandleTransportEvent(TransportEvent& event);
    void HandleConnect(std::uint64_t transportId);
    void HandleDisconnect(std::uint64_t transportId, bool timedOut);
    // Returns false once it paused: the rest of the payload then waits in the deferred queue.
    bool HandleData(std::uint64_t transportId, NetworkDelivery channel,
                    std::span<const std::uint8_t> payload);
    void ResumeDeferred();
    // False: stop handling this payload for now (paused, or the session ended).
    bool HandleServerMessage(Peer& peer, const NetworkMessage& message);
    bool HandleClientMessage(const NetworkMessage& message);
    void Drop(std::uint64_t fromClientId, MessageType type, const std::string& why);

    // Admission.
    void OnConnectionRequest(std::uint64_t clientId, const ConnectionRequestMessage& message);
    void ServicePending();
    void FinishApproval(std::uint64_t clientId);
    void RemoveClient(std::uint64_t clientId);
    void SpawnPlayerObject(std::uint64_t clientId, const ConnectionApprovalResponse& response);

    // Server handlers.
    void OnServerRpc(std::uint64_t senderId, const ServerRpcMessage& message);
    void OnVariableDeltaFromClient(std::uint64_t senderId, const VariableDeltaMessage& message);
    void OnSceneLoadedByClient(std::uint64_t senderId, const SceneLoadedMessage& message);
    // Client handlers.
    bool OnConnectionApproved(const ConnectionApprovedMessage& message);
    void OnCreateObject(const CreateObjectMessage& message);
    void OnDestroyObject(const DestroyObjectMessage& message);
    void OnChangeOwnership(const ChangeOwnershipMessage& message);
    void OnParentSync(const ParentSyncMessage& message);
    void OnClientRpc(const ClientRpcMessage& message);
    void OnVariableDeltaFromServer(const VariableDeltaMessage& message);
    bool OnSceneLoad(const SceneLoadMessage& message);
    void InvokeRpc(NetworkBehaviour& behaviour, const RpcEntry& entry, const RpcMessage& message,
                   std::uint64_t senderId);
    NetworkBehaviour* ResolveBehaviour(std::uint64_t fromClientId, MessageType type, std::uint64_t objectId,
                                       std::uint16_t behaviourIndex);

    // Sending.
    Peer* PeerOfClient(std::uint64_t clientId);
    Peer* ServerPeer();
    void Enqueue(Peer& peer, NetworkDelivery channel, std::span<const std::uint8_t> frame);
    void Enqueue(Peer& peer, NetworkDelivery channel, const NetworkMessage& message);
    // To every admitted remote client in `clientIds`.
    void EnqueueToClients(const std::vector<std::uint64_t>& clientIds, NetworkDelivery channel,
                          const NetworkMessage& message);
    std::vector<std::uint64_t> RemoteClientIds() const;
    void FlushPeer(Peer& peer);
    void Flush();
    void FlushDirtyVariables();
    void NoteDirty(NetworkBehaviour& behaviour);
    void SendRpc(NetworkBehaviour& behaviour, MessageType type, std::uint8_t level, std::uint16_t index,
                 NetworkDelivery delivery, std::span<const std::uint8_t> arguments,
                 const std::vector<std::uint64_t>& targets);

    // Objects.
    bool SpawnOnServer(NetworkObject& object, std::uint64_t ownerClientId, bool playerObject,
                       bool destroyWithScene);
    void RegisterSpawn(NetworkObject& object, std::uint64_t networkObjectId, std::uint64_t ownerClientId,
                       bool playerObject, bool destroyWithScene);
    void RunSpawnHooks(NetworkObject& object);
    CreateObjectMessage BuildCreate(const NetworkObject& object, std::uint64_t forClientId) const;
    // `destroy` tells the clients; `destroyHere` also destroys this peer's instance.
    void DespawnOnServer(NetworkObject& object, bool destroy, bool destroyHere = true);
    void DespawnLocally(NetworkObject& object);
    void DestroyInstance(NetworkObject& object);
    void OnObjectDestroyed(NetworkObject& object);
    bool ChangeOwnershipOnServer(NetworkObject& object, std::uint64_t clientId);
    void ApplyOwnership(NetworkObject& object, std::uint64_t clientId);
    void RunOwnershipHooks(NetworkObject& object, std::uint64_t previous, std::uint64_t current);
    bool SetParentOnServer(NetworkObject& object, NetworkObject* parent, bool worldPositionStays);
    void RunParentHooks(NetworkObject& object);
    // Keeps the owned lists and player objects of clients in step.
    void TrackOwner(NetworkObject& object, std::uint64_t clientId, bool add);
    std::vector<NetworkObject*> ParentsFirst() const;

    // Scenes.
    void OnEngineSceneLoaded(Scene& scene, LoadSceneMode mode);
    void OnEngineSceneUnloaded(Scene& scene);
    void IndexSceneObjects(Scene& scene);
    void SpawnSceneObjects(const std::string& sceneName);
    SceneEventProgressStatus LoadNetworkedScene(const std::string& sceneName, LoadSceneMode mode);
    std::vector<std::string> LoadedSceneNames() const;

    void StopSession(bool discardMessageQueue);
    bool StartCommon(bool server, bool client);

    Runtime& runtime_;
    NetworkConfig config_;
    std::unique_ptr<NetworkTransport> transport_;
    ConnectionApprovalCallback approvalCallback_;
    NetworkPrefabHandler prefabHandler_;
    NetworkSceneManager sceneManager_;
    std::vector<Runtime::HookId> hooks_;
    ListenerId sceneLoadedListener_ = 0;
    ListenerId sceneUnloadedListener_ = 0;

    bool isServer_ = false;
    bool isClient_ = false;
    bool isListening_ = false;
    bool isConnectedClient_ = false;
    bool isApproved_ = false;  // client: its ConnectionApproved arrived
    std::uint64_t localClientId_ = 0;
    std::uint64_t session_ = 0;  // changes whenever a session ends
    std::string disconnectReason_;

    std::uint64_t nextClientId_ = 1;
    std::uint64_t nextObjectId_ = 1;
    std::map<std::uint64_t, Peer> peers_;                // by transport id
    std::map<std::uint64_t, std::uint64_t> transports_;  // client id → transport id
    std::map<std::uint64_t, NetworkClient> connected_;
    std::map<std::uint64_t, PendingClient> pending_;
    NetworkClient localClient_;

    std::map<std::uint64_t, Ref<NetworkObject>> spawned_;
    std::vector<Ref<NetworkBehaviour>> dirty_;
    std::map<SceneKey, Ref<NetworkObject>> sceneObjects_;

    std::deque<TransportEvent> deferred_;                 // held while a scene load the server asked for runs
    std::set<std::string> awaitedScenes_;                 // client: loads the server asked for, not done yet
    std::map<std::string, std::uint32_t> sceneEventIds_;  // client: scene → event to confirm
    std::map<std::string, LoadSceneMode> sceneEventModes_;
    bool serverLoadInFlight_ = false;
    std::string serverLoadScene_;
    std::uint32_t nextSceneEventId_ = 1;
    std::vector<std::pair<std::uint32_t, std::pair<std::string, LoadSceneMode>>>
        sceneEvents_;  // server: recent loads

    double tickAccumulator_ = 0.0;
    std::uint64_t tickCount_ = 0;
    NetworkStatistics statistics_;
};

}  // namespace engine
