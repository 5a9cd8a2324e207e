#include "engine/net/network_manager.h"

#include <algorithm>
#include <exception>

#include "engine/log/log.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// After the completion queue and the task timers, so answers given there are seen this frame.
constexpr int kReceiveOrder = 0;
// After the game's own late hooks.
constexpr int kSendOrder = 1000;
constexpr std::size_t kRememberedSceneEvents = 16;

std::size_t Slot(NetworkDelivery channel) { return channel == NetworkDelivery::Reliable ? 1 : 0; }

std::string Describe(const NetworkObject& object) {
    return fmt::format("'{}' (object {})", object.GetGameObject()->Name(), object.NetworkObjectId());
}

}  // namespace

std::vector<NetworkObject*> NetworkClient::OwnedObjects() const {
    std::vector<NetworkObject*> owned;
    for (const auto& ref : ownedObjects_) {
        if (NetworkObject* object = ref.Get()) owned.push_back(object);
    }
    return owned;
}

NetworkManager::NetworkManager(Runtime& runtime) : runtime_(runtime), sceneManager_(*this) {
    hooks_.push_back(runtime.AddFrameHook(
        FramePhase::EarlyUpdate, [this] { ReceivePhase(); }, kReceiveOrder));
    hooks_.push_back(runtime.AddFrameHook(
        FramePhase::LateUpdate, [this] { SendPhase(); }, kSendOrder));
    sceneLoadedListener_ = runtime.Scenes().sceneLoaded.AddListener(
        [this](Scene& scene, LoadSceneMode mode) { OnEngineSceneLoaded(scene, mode); });
    sceneUnloadedListener_ =
        runtime.Scenes().sceneUnloaded.AddListener([this](Scene& scene) { OnEngineSceneUnloaded(scene); });
    // Scenes loaded before this manager was made.
    for (int i = 0; i < runtime.Scenes().SceneCount(); ++i)
        IndexSceneObjects(*runtime.Scenes().GetSceneAt(i));
}

NetworkManager::~NetworkManager() {
    for (const auto id : hooks_) runtime_.RemoveFrameHook(id);
    runtime_.Scenes().sceneLoaded.RemoveListener(sceneLoadedListener_);
    runtime_.Scenes().sceneUnloaded.RemoveListener(sceneUnloadedListener_);
    if (transport_) transport_->Shutdown();
}

NetworkManager* NetworkManager::Singleton() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->Find<NetworkManager>() : nullptr;
}

void NetworkManager::SetTransport(std::unique_ptr<NetworkTransport> transport) {
    if (isListening_) {
        Log::Error("The transport cannot change while the network manager runs");
        return;
    }
    transport_ = std::move(transport);
}

// ---------------------------------------------------------------------------------------------
// Starting and stopping

bool NetworkManager::StartCommon(bool server, bool client) {
    if (isListening_) {
        Log::Error("The network manager is already running");
        return false;
    }
    if (!transport_) {
        Log::Error("The network manager has no transport");
        return false;
    }
    if (!(server ? transport_->StartServer() : transport_->StartClient())) {
        Log::Error("The transport could not start as {}", server ? "a server" : "a client");
        return false;
    }
    if (config_.playerPrefab && !config_.prefabs.Find(config_.playerPrefab->name)) {
        config_.prefabs.Add(*config_.playerPrefab);
    }
    isServer_ = server;
    isClient_ = client;
    isListening_ = true;
    isConnectedClient_ = false;
    isApproved_ = false;
    localClientId_ = ServerClientId;
    disconnectReason_.clear();
    tickAccumulator_ = 0.0;
    return true;
}

bool NetworkManager::StartServer() {
    if (!StartCommon(true, false)) return false;
    const auto session = session_;
    serverStarted.Invoke();
    if (session != session_) return true;
    for (const auto& name : LoadedSceneNames()) SpawnSceneObjects(name);
    return true;
}

bool NetworkManager::StartHost() {
    if (!StartCommon(true, true)) return false;
    const auto session = session_;
    serverStarted.Invoke();
    if (session != session_) return true;
    for (const auto& name : LoadedSceneNames()) SpawnSceneObjects(name);
    clientStarted.Invoke();
    if (session != session_) return true;
    PendingClient own;
    own.clientId = localClientId_;
    own.connectedAt = runtime_.GetTime().UnscaledTime();
    pending_[localClientId_] = own;
    OnConnectionRequest(localClientId_, ConnectionRequestMessage{config_.connectionData});
    return true;
}

bool NetworkManager::StartClient() {
    if (!StartCommon(false, true)) return false;
    clientStarted.Invoke();
    return true;
}

void NetworkManager::Shutdown(bool discardMessageQueue) { StopSession(discardMessageQueue); }

void NetworkManager::StopSession(bool discardMessageQueue) {
    if (!isListening_) return;
    const bool wasServer = isServer_;
    const bool wasClient = isClient_;
    const bool wasHost = IsHost();
    // Despawn hooks may still send; that goes out unless the queue is discarded.
    for (NetworkObject* object : SpawnedObjects()) {
        const bool sceneObject = object->IsSceneObject();
        DespawnLocally(*object);
        if (!sceneObject) DestroyInstance(*object);
    }
    if (!discardMessageQueue) Flush();
    ++session_;
    isListening_ = false;
    transport_->Shutdown();
    peers_.clear();
    transports_.clear();
    connected_.clear();
    pending_.clear();
    localClient_ = NetworkClient();
    spawned_.clear();
    dirty_.clear();
    deferred_.clear();
    awaitedScenes_.clear();
    sceneEventIds_.clear();
    sceneEventModes_.clear();
    serverLoadInFlight_ = false;
    isServer_ = false;
    isClient_ = false;
    isConnectedClient_ = false;
    isApproved_ = false;
    localClientId_ = ServerClientId;
    if (wasServer) serverStopped.Invoke(wasHost);
    if (wasClient) clientStopped.Invoke(wasHost);
}

// ---------------------------------------------------------------------------------------------
// Clients

std::vector<std::uint64_t> NetworkManager::ConnectedClientsIds() const {
    std::vector<std::uint64_t> ids;
    ids.reserve(connected_.size());
    for (const auto& [id, client] : connected_) ids.push_back(id);
    return ids;
}

const NetworkClient& NetworkManager::LocalClient() const {
    if (isServer_ && isClient_) {
        if (auto it = connected_.find(localClientId_); it != connected_.end()) return it->second;
    }
    return localClient_;
}

std::vector<std::uint64_t> NetworkManager::RemoteClientIds() const {
    std::vector<std::uint64_t> ids;
    ids.reserve(connected_.size());
    for (const auto& [id, client] : connected_) {
        if (transports_.contains(id)) ids.push_back(id);
    }
    return ids;
}

void NetworkManager::DisconnectClient(std::uint64_t clientId, const std::string& reason) {
    if (!isServer_) {
        Log::Error("Only the server can disconnect clients");
        return;
    }
    if (isClient_ && clientId == localClientId_) {
        Log::Error("The host cannot disconnect its own client; shut the network down instead");
        return;
    }
    Peer* peer = PeerOfClient(clientId);
    if (!peer) {
        Log::Warning("Client {} is not connected", clientId);
        return;
    }
    if (!reason.empty()) Enqueue(*peer, NetworkDelivery::Reliable, DisconnectReasonMessage{reason});
    FlushPeer(*peer);
    const std::uint64_t transportId = peer->transportId;
    transport_->DisconnectRemoteClient(transportId);
    peers_.erase(transportId);
    transports_.erase(clientId);
    if (pending_.erase(clientId) > 0) return;
    RemoveClient(clientId);
}

void NetworkManager::RemoveClient(std::uint64_t clientId) {
    if (connected_.erase(clientId) == 0) return;
    const auto session = session_;
    for (NetworkObject* object : SpawnedObjects()) {
        if (object->OwnerClientId() != clientId) continue;
        if (object->DontDestroyWithOwner()) {
            ChangeOwnershipOnServer(*object, ServerClientId);
        } else {
            DespawnOnServer(*object, true);
        }
        if (session != session_) return;
    }
    clientDisconnected.Invoke(clientId);
}

// ---------------------------------------------------------------------------------------------
// Frame phases

void NetworkManager::ReceivePhase() {
    if (!isListening_ || !transport_) return;
    const auto session = session_;
    ResumeDeferred();
    TransportEvent event;
    while (isListening_ && session == session_ && transport_->PollEvent(event)) {
        if (event.type != TransportEventType::TransportFailure &&
            (!deferred_.empty() || !awaitedScenes_.empty())) {
            deferred_.push_back(std::move(event));
            continue;
        }
        HandleTransportEvent(event);
    }
    if (session == session_ && isServer_) ServicePending();
}

void NetworkManager::ResumeDeferred() {
    const auto session = session_;
    while (!deferred_.empty() && awaitedScenes_.empty() && session == session_) {
        TransportEvent event = std::move(deferred_.front());
        deferred_.pop_front();
        HandleTransportEvent(event);
    }
}

void NetworkManager::SendPhase() {
    if (!isListening_ || !transport_) return;
    const auto session = session_;
    if (isServer_) ServicePending();
    if (session != session_) return;
    if (config_.tickRate > 0) {
        const double step = 1.0 / config_.tickRate;
        tickAccumulator_ = std::min(tickAccumulator_ + runtime_.GetTime().UnscaledDeltaTime(), 8.0 * step);
        bool ticked = false;
        while (tickAccumulator_ + 1e-9 >= step) {
            tickAccumulator_ -= step;
            ++tickCount_;
            ticked = true;
        }
        if (ticked) {
            for (NetworkObject* object : SpawnedObjects()) {
                const auto behaviours = object->NetworkBehaviours();
                for (const auto& ref : behaviours) {
                    NetworkBehaviour* behaviour = ref.Get();
                    if (!behaviour || !behaviour->attached_) continue;
                    try {
                        behaviour->OnNetworkTick();
                    } catch (const std::exception& e) {
                        Log::Error("The network tick of {} failed: {}", Describe(*object), e.what());
                    }
                    if (session != session_) return;
                }
            }
        }
    }
    FlushDirtyVariables();
    Flush();
}

// ---------------------------------------------------------------------------------------------
// Transport events

void NetworkManager::HandleTransportEvent(TransportEvent& event) {
    switch (event.type) {
        case TransportEventType::Connect:
            HandleConnect(event.transportId);
            break;
        case TransportEventType::Disconnect:
            HandleDisconnect(event.transportId, false);
            break;
        case TransportEventType::TimedOut:
            HandleDisconnect(event.transportId, true);
            break;
        case TransportEventType::Data:
            HandleData(event.transportId, event.channel, event.payload);
            break;
        case TransportEventType::TransportFailure:
            Log::Error("The network transport failed; the session ends");
            transportFailure.Invoke();
            StopSession(true);
            break;
    }
}

void NetworkManager::HandleConnect(std::uint64_t transportId) {
    if (peers_.contains(transportId)) return;
    if (isServer_) {
        const std::uint64_t clientId = nextClientId_++;
        peers_[transportId] = Peer{clientId, transportId, {}};
        transports_[clientId] = transportId;
        PendingClient pending;
        pending.clientId = clientId;
        pending.connectedAt = runtime_.GetTime().UnscaledTime();
        pending_[clientId] = pending;
        return;
    }
    if (transportId != transport_->ServerTransportId()) return;
    Peer& server = peers_[transportId];
    server = Peer{ServerClientId, transportId, {}};
    Enqueue(server, NetworkDelivery::Reliable, ConnectionRequestMessage{config_.connectionData});
}

void NetworkManager::HandleDisconnect(std::uint64_t transportId, bool timedOut) {
    if (isServer_) {
        auto it = peers_.find(transportId);
        if (it == peers_.end()) return;
        const std::uint64_t clientId = it->second.clientId;
        peers_.erase(it);
        transports_.erase(clientId);
        if (pending_.erase(clientId) > 0) {
            Log::Info("Pending client {} left", clientId);
            return;
        }
        Log::Info("Client {} {}", clientId, timedOut ? "timed out" : "disconnected");
        RemoveClient(clientId);
        return;
    }
    Log::Info("{}", timedOut ? "The connection to the server timed out" : "Disconnected from the server");
    const auto session = session_;
    clientDisconnected.Invoke(localClientId_);
    if (session == session_) StopSession(true);
}

bool NetworkManager::HandleData(std::uint64_t transportId, NetworkDelivery channel,
                                std::span<const std::uint8_t> payload) {
    statistics_.bytesReceived += payload.size();
    auto peerIt = peers_.find(transportId);
    if (peerIt == peers_.end()) return true;
    const std::uint64_t from = peerIt->second.clientId;
    if (payload.size() > config_.maxReceivePayload) {
        Drop(from, MessageType{},
             fmt::format("a payload of {} bytes is over the limit of {}", payload.size(),
                         config_.maxReceivePayload));
        return true;
    }
    const auto session = session_;
    FrameReader frames(payload);
    std::string error;
    while (auto frame = frames.Next()) {
        ++statistics_.messagesReceived;
        const auto type = static_cast<MessageType>(frame->type);
        auto message = DecodeMessage(type, frame->body, error);
        if (!message) {
            Drop(from, type, error);
            continue;
        }
        bool goOn = true;
        try {
            if (isServer_) {
                goOn = HandleServerMessage(peerIt->second, *message);
            } else {
                goOn = HandleClientMessage(*message);
            }
        } catch (const std::exception& e) {
            Log::Error("Handling a {} from {} failed: {}", MessageTypeName(type),
                       isServer_ ? fmt::format("client {}", from) : std::string("the server"), e.what());
        }
        if (session != session_) return false;
        if (!goOn) {
            const auto rest = frames.Rest();
            if (!rest.empty()) {
                deferred_.push_front(TransportEvent{TransportEventType::Data, transportId, channel,
                                                    std::vector<std::uint8_t>(rest.begin(), rest.end())});
            }
            return false;
        }
        peerIt = peers_.find(transportId);
        if (peerIt == peers_.end()) return true;
    }
    if (frames.Broken())
        Drop(from, MessageType{}, "the framing of a batch is broken; the rest of it is dropped");
    return true;
}

void NetworkManager::Drop(std::uint64_t fromClientId, MessageType type, const std::string& why) {
    ++statistics_.messagesDropped;
    const std::string what = type == MessageType{} ? std::string("payload") : MessageTypeName(type);
    if (isServer_) {
        Log::Warning("Dropped a {} from client {}: {}", what, fromClientId, why);
    } else {
        Log::Warning("Dropped a {} from the server: {}", what, why);
    }
}

bool NetworkManager::HandleServerMessage(Peer& peer, const NetworkMessage& message) {
    const std::uint64_t clientId = peer.clientId;
    const MessageType type = TypeOf(message);
    auto pending = pending_.find(clientId);
    if (const auto* request = std::get_if<ConnectionRequestMessage>(&message)) {
        if (pending == pending_.end()) {
            Drop(clientId, type, "the client is already admitted");
        } else if (pending->second.requested) {
            Drop(clientId, type, "a second connection request");
        } else {
            OnConnectionRequest(clientId, *request);
        }
        return true;
    }
    if (pending != pending_.end()) {
        Drop(clientId, type, "the client is not admitted yet");
        return true;
    }
    if (const auto* call = std::get_if<ServerRpcMessage>(&message)) {
        OnServerRpc(clientId, *call);
    } else if (const auto* delta = std::get_if<VariableDeltaMessage>(&message)) {
        OnVariableDeltaFromClient(clientId, *delta);
    } else if (const auto* loaded = std::get_if<SceneLoadedMessage>(&message)) {
        OnSceneLoadedByClient(clientId, *loaded);
    } else {
        Drop(clientId, type, "only the server sends this");
    }
    return true;
}

bool NetworkManager::HandleClientMessage(const NetworkMessage& message) {
    const MessageType type = TypeOf(message);
    if (const auto* reason = std::get_if<DisconnectReasonMessage>(&message)) {
        disconnectReason_ = reason->reason;
        return true;
    }
    if (!isApproved_) {
        if (const auto* approved = std::get_if<ConnectionApprovedMessage>(&message))
            return OnConnectionApproved(*approved);
        Drop(ServerClientId, type, "this client is not approved yet");
        return true;
    }
    if (std::holds_alternative<SynchronizationCompleteMessage>(message)) {
        if (!isConnectedClient_) {
            isConnectedClient_ = true;
            clientConnected.Invoke(localClientId_);
        }
    } else if (const auto* create = std::get_if<CreateObjectMessage>(&message)) {
        OnCreateObject(*create);
    } else if (const auto* destroy = std::get_if<DestroyObjectMessage>(&message)) {
        OnDestroyObject(*destroy);
    } else if (const auto* owner = std::get_if<ChangeOwnershipMessage>(&message)) {
        OnChangeOwnership(*owner);
    } else if (const auto* parent = std::get_if<ParentSyncMessage>(&message)) {
        OnParentSync(*parent);
    } else if (const auto* call = std::get_if<ClientRpcMessage>(&message)) {
        OnClientRpc(*call);
    } else if (const auto* delta = std::get_if<VariableDeltaMessage>(&message)) {
        OnVariableDeltaFromServer(*delta);
    } else if (const auto* load = std::get_if<SceneLoadMessage>(&message)) {
        return OnSceneLoad(*load);
    } else if (std::holds_alternative<ConnectionApprovedMessage>(message)) {
        Drop(ServerClientId, type, "this client is already approved");
    } else {
        Drop(ServerClientId, type, "only clients send this");
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Admission

void NetworkManager::OnConnectionRequest(std::uint64_t clientId, const ConnectionRequestMessage& message) {
    auto it = pending_.find(clientId);
    if (it == pending_.end()) return;
    it->second.requested = true;
    auto response = std::make_shared<ConnectionApprovalResponse>();
    it->second.response = response;
    if (!config_.connectionApproval) {
        response->Approved = true;
        response->CreatePlayerObject = config_.playerPrefab.has_value();
    } else if (!approvalCallback_) {
        Log::Error("Connection approval is on but no approval callback is set; client {} is refused",
                   clientId);
    } else {
        const auto session = session_;
        try {
            approvalCallback_(ConnectionApprovalRequest{message.payload, clientId}, response);
        } catch (const std::exception& e) {
            Log::Error("The approval of client {} failed: {}", clientId, e.what());
            response->Approved = false;
            response->Pending = false;
        }
        if (session != session_) return;
    }
    if (!response->Pending && !serverLoadInFlight_) FinishApproval(clientId);
}

void NetworkManager::ServicePending() {
    if (pending_.empty()) return;
    const double now = runtime_.GetTime().UnscaledTime();
    std::vector<std::uint64_t> ids;
    for (const auto& [id, client] : pending_) ids.push_back(id);
    const auto session = session_;
    for (const std::uint64_t id : ids) {
        auto it = pending_.find(id);
        if (it == pending_.end()) continue;
        PendingClient& client = it->second;
        if (client.response && !client.response->Pending) {
            if (!serverLoadInFlight_) FinishApproval(id);
        } else if (now - client.connectedAt > config_.clientConnectionBufferTimeout) {
            if (isClient_ && id == localClientId_) {
                Log::Error("The host's own connection was never approved; the session ends");
                StopSession(true);
                return;
            }
            Log::Warning("Client {} was still pending after {} s and is dropped", id,
                         config_.clientConnectionBufferTimeout);
            pending_.erase(it);
            if (Peer* peer = PeerOfClient(id)) {
                const std::uint64_t transportId = peer->transportId;
                transport_->DisconnectRemoteClient(transportId);
                peers_.erase(transportId);
            }
            transports_.erase(id);
        }
        if (session != session_) return;
    }
}

void NetworkManager::FinishApproval(std::uint64_t clientId) {
    auto it = pending_.find(clientId);
    if (it == pending_.end() || !it->second.response) return;
    const ConnectionApprovalResponse response = *it->second.response;
    pending_.erase(it);
    const bool local = isClient_ && clientId == localClientId_;
    if (!response.Approved) {
        if (local) {
            Log::Error("The host's own connection was refused by the approval; the session ends");
            StopSession(true);
            return;
        }
        Log::Info("Client {} was not approved", clientId);
        Peer* peer = PeerOfClient(clientId);
        if (!peer) return;
        if (!response.Reason.empty()) {
            Enqueue(*peer, NetworkDelivery::Reliable, DisconnectReasonMessage{response.Reason});
        }
        FlushPeer(*peer);
        const std::uint64_t transportId = peer->transportId;
        transport_->DisconnectRemoteClient(transportId);
        peers_.erase(transportId);
        transports_.erase(clientId);
        return;
    }
    // Changes made before this point reach the existing clients as changes and the new one in
    // its snapshot, never both.
    FlushDirtyVariables();
    connected_.emplace(clientId, NetworkClient(clientId));
    if (!local) {
        Peer* peer = PeerOfClient(clientId);
        if (!peer) {
            connected_.erase(clientId);
            return;
        }
        ConnectionApprovedMessage approved;
        approved.clientId = clientId;
        if (config_.enableSceneManagement) approved.scenes = LoadedSceneNames();
        Enqueue(*peer, NetworkDelivery::Reliable, approved);
        for (NetworkObject* object : ParentsFirst()) {
            Enqueue(*peer, NetworkDelivery::Reliable, BuildCreate(*object, clientId));
        }
    }
    const auto session = session_;
    if (response.CreatePlayerObject) SpawnPlayerObject(clientId, response);
    if (session != session_) return;
    if (local) {
        isConnectedClient_ = true;
    } else if (Peer* peer = PeerOfClient(clientId)) {
        Enqueue(*peer, NetworkDelivery::Reliable, SynchronizationCompleteMessage{});
    }
    clientConnected.Invoke(clientId);
}

void NetworkManager::SpawnPlayerObject(std::uint64_t clientId, const ConnectionApprovalResponse& response) {
    if (!config_.playerPrefab) {
        Log::Warning("A player object was asked for client {}, but no player template is set", clientId);
        return;
    }
    const Prefab& prefab = *config_.playerPrefab;
    const Vec3 position = response.Position.value_or(Vec3(0.0f));
    const Quat rotation = response.Rotation.value_or(QuatIdentity());
    Runtime::Scope scope(runtime_);
    NetworkObject* object = nullptr;
    if (auto* handler = prefabHandler_.Find(prefab.name)) {
        object = handler->Instantiate(clientId, position, rotation);
    } else {
        GameObject* root = Instantiate(prefab, position, rotation);
        object = root->GetComponent<NetworkObject>();
        if (!object) {
            Log::Error("The player template '{}' has no network object on its root", prefab.name);
            engine::Destroy(root);
            return;
        }
    }
    if (object) SpawnOnServer(*object, clientId, true, false);
}

// ---------------------------------------------------------------------------------------------
// Received calls and changes

NetworkBehaviour* NetworkManager::ResolveBehaviour(std::uint64_t fromClientId, MessageType type,
                                                   std::uint64_t objectId, std::uint16_t behaviourIndex) {
    NetworkObject* object = FindSpawnedObject(objectId);
    if (!object) {
        // Usual when the object was despawned while the message was under way.
        ++statistics_.messagesDropped;
        Log::Debug("A {} for object {}, which is not spawned here, was dropped", MessageTypeName(type),
                   objectId);
        return nullptr;
    }
    NetworkBehaviour* behaviour = object->NetworkBehaviourAt(behaviourIndex);
    if (!behaviour) {
        Drop(fromClientId, type,
             fmt::format("{} has no network behaviour #{}", Describe(*object), behaviourIndex));
    }
    return behaviour;
}

void NetworkManager::InvokeRpc(NetworkBehaviour& behaviour, const RpcEntry& entry, const RpcMessage& message,
                               std::uint64_t senderId) {
    auto reader = BufferSerializer::Reader(message.arguments);
    bool decoded = false;
    const MessageType type = entry.kind == RpcKind::Server ? MessageType::ServerRpc : MessageType::ClientRpc;
    // The table outlives the behaviour, which the call may destroy.
    const std::string& className = behaviour.rpcTables_[message.level]->className;
    try {
        entry.invoke(behaviour, reader, config_.readLimits, senderId, decoded);
    } catch (const std::exception& e) {
        if (!decoded) {
            Drop(senderId, type,
                 fmt::format("the arguments of call #{} of {} do not read: {}", message.index, className,
                             e.what()));
        } else {
            Log::Error("Call #{} of {} threw: {}", message.index, className, e.what());
        }
    }
}

void NetworkManager::OnServerRpc(std::uint64_t senderId, const ServerRpcMessage& message) {
    NetworkBehaviour* behaviour =
        ResolveBehaviour(senderId, MessageType::ServerRpc, message.objectId, message.behaviour);
    if (!behaviour) return;
    const RpcEntry* entry = behaviour->EntryAt(message.level, message.index);
    if (!entry || entry->kind != RpcKind::Server) {
        Drop(senderId, MessageType::ServerRpc,
             fmt::format("no server call {}.{} on {}", message.level, message.index,
                         Describe(*behaviour->GetNetworkObject())));
        return;
    }
    const NetworkObject& object = *behaviour->GetNetworkObject();
    if (entry->requireOwnership && object.OwnerClientId() != senderId) {
        ++statistics_.messagesDropped;
        Log::Warning(
            "Refused server call #{} of {} on {} from client {}: only its owner (client {}) may call it",
            message.index, behaviour->rpcTables_[message.level]->className, Describe(object), senderId,
            object.OwnerClientId());
        return;
    }
    InvokeRpc(*behaviour, *entry, message, senderId);
}

void NetworkManager::OnClientRpc(const ClientRpcMessage& message) {
    NetworkBehaviour* behaviour =
        ResolveBehaviour(ServerClientId, MessageType::ClientRpc, message.objectId, message.behaviour);
    if (!behaviour) return;
    const RpcEntry* entry = behaviour->EntryAt(message.level, message.index);
    if (!entry || entry->kind != RpcKind::Client) {
        Drop(ServerClientId, MessageType::ClientRpc,
             fmt::format("no client call {}.{} on {}", message.level, message.index,
                         Describe(*behaviour->GetNetworkObject())));
        return;
    }
    InvokeRpc(*behaviour, *entry, message, ServerClientId);
}

void NetworkManager::OnVariableDeltaFromClient(std::uint64_t senderId, const VariableDeltaMessage& message) {
    NetworkBehaviour* behaviour =
        ResolveBehaviour(senderId, MessageType::VariableDelta, message.objectId, message.behaviour);
    if (!behaviour) return;
    const NetworkObject& object = *behaviour->GetNetworkObject();
    if (message.variable >= behaviour->variables_.size()) {
        Drop(senderId, MessageType::VariableDelta,
             fmt::format("{} has no variable #{}", Describe(object), message.variable));
        return;
    }
    NetworkVariableBase& variable = *behaviour->variables_[message.variable];
    if (!variable.CanClientWrite(senderId, object.OwnerClientId())) {
        ++statistics_.messagesDropped;
        Log::Warning("Refused a write of variable #{} of {} from client {}: only {} may write it",
                     message.variable, Describe(object), senderId,
                     variable.Permissions().write == NetworkVariableWritePermission::Server
                         ? std::string("the server")
                         : fmt::format("its owner (client {})", object.OwnerClientId()));
        return;
    }
    try {
        variable.Read(message.data, config_.readLimits, true);
    } catch (const InvalidOperationError& e) {
        Drop(senderId, MessageType::VariableDelta,
             fmt::format("variable #{} of {}: {}", message.variable, Describe(object), e.what()));
        return;
    }
    variable.MarkRelayed(senderId);
}

void NetworkManager::OnVariableDeltaFromServer(const VariableDeltaMessage& message) {
    NetworkBehaviour* behaviour =
        ResolveBehaviour(ServerClientId, MessageType::VariableDelta, message.objectId, message.behaviour);
    if (!behaviour) return;
    if (message.variable >= behaviour->variables_.size()) {
        Drop(ServerClientId, MessageType::VariableDelta,
             fmt::format("{} has no variable #{}", Describe(*behaviour->GetNetworkObject()),
                         message.variable));
        return;
    }
    try {
        behaviour->variables_[message.variable]->Read(message.data, config_.readLimits, true);
    } catch (const InvalidOperationError& e) {
        Drop(ServerClientId, MessageType::VariableDelta, e.what());
    }
}

// ---------------------------------------------------------------------------------------------
// Client side of objects

bool NetworkManager::OnConnectionApproved(const ConnectionApprovedMessage& message) {
    localClientId_ = message.clientId;
    isApproved_ = true;
    localClient_ = NetworkClient(message.clientId);
    if (!config_.enableSceneManagement) return true;
    auto& scenes = runtime_.Scenes();
    bool firstRegistered = true;
    bool reloadAll = false;
    for (const auto& name : message.scenes) {
        if (!scenes.IsRegistered(name)) {
            Log::Warning("The server is in scene '{}', which is not registered here", name);
            continue;
        }
        const bool loaded = scenes.GetSceneByName(name) != nullptr;
        if (firstRegistered) reloadAll = !loaded;
        const bool single = firstRegistered && reloadAll;
        firstRegistered = false;
        if (loaded && !reloadAll) continue;
        const LoadSceneMode mode = single ? LoadSceneMode::Single : LoadSceneMode::Additive;
        if (!scenes.LoadScene(name, mode)) continue;
        awaitedScenes_.insert(name);
        sceneEventModes_[name] = mode;
        sceneManager_.onSceneEvent.Invoke(SceneEvent{SceneEventType::Load, localClientId_, name, mode});
    }
    return awaitedScenes_.empty();
}

void NetworkManager::OnCreateObject(const CreateObjectMessage& message) {
    if (spawned_.contains(message.objectId)) {
        Drop(ServerClientId, MessageType::CreateObject,
             fmt::format("object {} already exists", message.objectId));
        return;
    }
    Runtime::Scope scope(runtime_);
    NetworkObject* parent = nullptr;
    if (message.parentId != 0) {
        parent = FindSpawnedObject(message.parentId);
        if (!parent)
            Log::Warning("The network parent {} of object {} is not spawned here", message.parentId,
                         message.objectId);
    }
    NetworkObject* object = nullptr;
    std::string templateName;
    if (message.isSceneObject) {
        auto it = sceneObjects_.find(SceneKey{message.sceneName, message.sceneIndex});
        object = it == sceneObjects_.end() ? nullptr : it->second.Get();
        if (!object || object->IsSpawned()) {
            Drop(ServerClientId, MessageType::CreateObject,
                 fmt::format("no unspawned object #{} of scene '{}' here", message.sceneIndex,
                             message.sceneName));
            return;
        }
    } else {
        const Prefab* prefab = config_.prefabs.FindById(message.templateHash);
        if (!prefab) {
            Drop(ServerClientId, MessageType::CreateObject,
                 fmt::format("no network template with id {:08x} is registered here", message.templateHash));
            return;
        }
        templateName = prefab->name;
        if (auto* handler = prefabHandler_.Find(message.templateHash)) {
            object = handler->Instantiate(message.ownerClientId, message.position, message.rotation);
            if (!object) {
                Log::Error("The instance handler of '{}' made no object", prefab->name);
                return;
            }
        } else {
            GameObject* root = Instantiate(*prefab, message.position, message.rotation);
            object = root->GetComponent<NetworkObject>();
            if (!object) {
                Log::Error("The network template '{}' has no network object on its root", prefab->name);
                engine::Destroy(root);
                return;
            }
        }
    }
    Transform* transform = object->GetTransform();
    if (parent) {
        transform->SetParent(parent->GetTransform(), false);
        transform->SetLocalPosition(message.position);
        transform->SetLocalRotation(message.rotation);
    } else {
        transform->SetPositionAndRotation(message.position, message.rotation);
    }
    transform->SetLocalScale(message.scale);
    object->templateId_ = message.templateHash;
    object->templateName_ = templateName;
    RegisterSpawn(*object, message.objectId, message.ownerClientId, message.isPlayerObject,
                  message.destroyWithScene);
    object->parent_ = parent;
    if (object->NetworkBehaviours().size() != message.behaviourCount) {
        Log::Warning("{} has {} network behaviours here and {} on the server", Describe(*object),
                     object->NetworkBehaviours().size(), message.behaviourCount);
    }
    for (const auto& state : message.variables) {
        NetworkBehaviour* behaviour = object->NetworkBehaviourAt(state.behaviour);
        if (!behaviour || state.variable >= behaviour->variables_.size()) {
            Drop(ServerClientId, MessageType::CreateObject,
                 fmt::format("{} has no variable {}.{}", Describe(*object), state.behaviour, state.variable));
            continue;
        }
        try {
            behaviour->variables_[state.variable]->Read(state.data, config_.readLimits, false);
        } catch (const InvalidOperationError& e) {
            Drop(ServerClientId, MessageType::CreateObject, e.what());
        }
    }
    if (!message.isSceneObject && !message.destroyWithScene && !transform->Parent()) {
        DontDestroyOnLoad(object->GetGameObject());
    }
    RunSpawnHooks(*object);
}

void NetworkManager::OnDestroyObject(const DestroyObjectMessage& message) {
    NetworkObject* object = FindSpawnedObject(message.objectId);
    if (!object) return;  // gone here already (its scene was unloaded, say)
    const bool sceneObject = object->IsSceneObject();
    DespawnLocally(*object);
    if (!sceneObject || message.destroy) DestroyInstance(*object);
}

void NetworkManager::OnChangeOwnership(const ChangeOwnershipMessage& message) {
    NetworkObject* object = FindSpawnedObject(message.objectId);
    if (!object) return;
    const std::uint64_t previous = object->OwnerClientId();
    if (previous == message.ownerClientId) return;
    ApplyOwnership(*object, message.ownerClientId);
    RunOwnershipHooks(*object, previous, message.ownerClientId);
}

void NetworkManager::OnParentSync(const ParentSyncMessage& message) {
    NetworkObject* object = FindSpawnedObject(message.objectId);
    if (!object) return;
    NetworkObject* parent = nullptr;
    if (message.parentId != 0) {
        parent = FindSpawnedObject(message.parentId);
        if (!parent) {
            Drop(ServerClientId, MessageType::ParentSync,
                 fmt::format("the parent {} is not spawned here", message.parentId));
            return;
        }
    }
    Transform* transform = object->GetTransform();
    transform->SetParent(parent ? parent->GetTransform() : nullptr, false);
    if (transform->Parent() != (parent ? parent->GetTransform() : nullptr)) return;
    transform->SetLocalPosition(message.position);
    transform->SetLocalRotation(message.rotation);
    transform->SetLocalScale(message.scale);
    object->parent_ = parent;
    if (!parent && !object->IsSceneObject() && !object->DestroyWithScene())
        DontDestroyOnLoad(object->GetGameObject());
    RunParentHooks(*object);
}

bool NetworkManager::OnSceneLoad(const SceneLoadMessage& message) {
    if (!config_.enableSceneManagement) {
        Drop(ServerClientId, MessageType::SceneLoad, "networked scene loading is off here");
        return true;
    }
    if (!runtime_.Scenes().IsRegistered(message.sceneName)) {
        Drop(ServerClientId, MessageType::SceneLoad,
             fmt::format("scene '{}' is not registered here", message.sceneName));
        return true;
    }
    const auto mode = static_cast<LoadSceneMode>(message.mode);
    if (!runtime_.Scenes().LoadScene(message.sceneName, mode)) return true;
    awaitedScenes_.insert(message.sceneName);
    sceneEventIds_[message.sceneName] = message.eventId;
    sceneEventModes_[message.sceneName] = mode;
    sceneManager_.onSceneEvent.Invoke(
        SceneEvent{SceneEventType::Load, localClientId_, message.sceneName, mode});
    // What the server sent after the load belongs to the new scene: it waits until it is there.
    return awaitedScenes_.empty();
}

void NetworkManager::OnSceneLoadedByClient(std::uint64_t senderId, const SceneLoadedMessage& message) {
    auto it = std::find_if(sceneEvents_.begin(), sceneEvents_.end(),
                           [&](const auto& event) { return event.first == message.eventId; });
    if (it == sceneEvents_.end() || it->second.first != message.sceneName) {
        Drop(senderId, MessageType::SceneLoaded,
             fmt::format("no scene load {} of '{}'", message.eventId, message.sceneName));
        return;
    }
    sceneManager_.onSceneEvent.Invoke(
        SceneEvent{SceneEventType::LoadComplete, senderId, message.sceneName, it->second.second});
}

// ---------------------------------------------------------------------------------------------
// Sending

NetworkManager::Peer* NetworkManager::PeerOfClient(std::uint64_t clientId) {
    auto it = transports_.find(clientId);
    if (it == transports_.end()) return nullptr;
    auto peer = peers_.find(it->second);
    return peer == peers_.end() ? nullptr : &peer->second;
}

NetworkManager::Peer* NetworkManager::ServerPeer() {
    if (!transport_) return nullptr;
    auto it = peers_.find(transport_->ServerTransportId());
    return it == peers_.end() ? nullptr : &it->second;
}

void NetworkManager::Enqueue(Peer& peer, NetworkDelivery channel, std::span<const std::uint8_t> frame) {
    auto& box = peer.outbox[Slot(channel)];
    const std::size_t limit = transport_->MaxPayloadSize(channel);
    if (frame.size() > limit) {
        Log::Warning("A message of {} bytes is over the transport's limit of {} and was not sent",
                     frame.size(), limit);
        return;
    }
    if (box.size() + frame.size() > limit) {
        transport_->Send(peer.transportId, box, channel);
        statistics_.bytesSent += box.size();
        box.clear();
    }
    box.insert(box.end(), frame.begin(), frame.end());
    ++statistics_.messagesSent;
}

void NetworkManager::Enqueue(Peer& peer, NetworkDelivery channel, const NetworkMessage& message) {
    const auto frame = EncodeFrame(message);
    Enqueue(peer, channel, frame);
}

void NetworkManager::EnqueueToClients(const std::vector<std::uint64_t>& clientIds, NetworkDelivery channel,
                                      const NetworkMessage& message) {
    if (clientIds.empty()) return;
    const auto frame = EncodeFrame(message);
    for (const std::uint64_t id : clientIds) {
        if (Peer* peer = PeerOfClient(id)) Enqueue(*peer, channel, frame);
    }
}

void NetworkManager::FlushPeer(Peer& peer) {
    for (std::size_t slot = 0; slot < 2; ++slot) {
        auto& box = peer.outbox[slot];
        if (box.empty()) continue;
        transport_->Send(peer.transportId, box,
                         slot == 1 ? NetworkDelivery::Reliable : NetworkDelivery::Unreliable);
        statistics_.bytesSent += box.size();
        box.clear();
    }
}

void NetworkManager::Flush() {
    if (!transport_) return;
    for (auto& [id, peer] : peers_) FlushPeer(peer);
}

void NetworkManager::NoteDirty(NetworkBehaviour& behaviour) {
    if (behaviour.dirtyQueued_) return;
    behaviour.dirtyQueued_ = true;
    dirty_.emplace_back(&behaviour);
}

void NetworkManager::FlushDirtyVariables() {
    if (dirty_.empty()) return;
    auto batch = std::move(dirty_);
    dirty_.clear();
    const auto remotes = isServer_ ? RemoteClientIds() : std::vector<std::uint64_t>{};
    for (const auto& ref : batch) {
        NetworkBehaviour* behaviour = ref.Get();
        if (!behaviour) continue;
        behaviour->dirtyQueued_ = false;
        NetworkObject* object = behaviour->networkObject_.Get();
        for (NetworkVariableBase* variable : behaviour->variables_) {
            if (!variable->IsDirty()) continue;
            if (!behaviour->attached_ || !object) {
                variable->ClearDirty();
                continue;
            }
            auto writer = BufferSerializer::Writer(32);
            try {
                variable->WriteDelta(writer);
            } catch (const InvalidOperationError& e) {
                Log::Error("Variable #{} of {} cannot be sent: {}", variable->Index(), Describe(*object),
                           e.what());
                variable->ClearDirty();
                continue;
            }
            VariableDeltaMessage delta;
            delta.objectId = object->NetworkObjectId();
            delta.behaviour = behaviour->behaviourId_;
            delta.variable = variable->Index();
            delta.data = writer.Bytes();
            const auto frame = EncodeFrame(delta);
            if (isServer_) {
                for (const std::uint64_t clientId : remotes) {
                    if (variable->RelayedFrom() == clientId) continue;
                    if (!variable->CanClientRead(clientId, object->OwnerClientId())) continue;
                    if (Peer* peer = PeerOfClient(clientId)) Enqueue(*peer, NetworkDelivery::Reliable, frame);
                }
            } else if (Peer* server = ServerPeer()) {
                Enqueue(*server, NetworkDelivery::Reliable, frame);
            }
            variable->ClearDirty();
        }
    }
}

void NetworkManager::SendRpc(NetworkBehaviour& behaviour, MessageType type, std::uint8_t level,
                             std::uint16_t index, NetworkDelivery delivery,
                             std::span<const std::uint8_t> arguments,
                             const std::vector<std::uint64_t>& targets) {
    NetworkObject* object = behaviour.networkObject_.Get();
    if (!object) return;
    const auto fill = [&](RpcMessage& message) {
        message.objectId = object->NetworkObjectId();
        message.behaviour = behaviour.behaviourId_;
        message.level = level;
        message.index = index;
        message.arguments = arguments;
    };
    if (type == MessageType::ServerRpc) {
        ServerRpcMessage message;
        fill(message);
        if (Peer* server = ServerPeer()) Enqueue(*server, delivery, NetworkMessage(message));
        return;
    }
    ClientRpcMessage message;
    fill(message);
    EnqueueToClients(targets, delivery, message);
}

// ---------------------------------------------------------------------------------------------
// Objects

NetworkObject* NetworkManager::FindSpawnedObject(std::uint64_t networkObjectId) const {
    auto it = spawned_.find(networkObjectId);
    return it == spawned_.end() ? nullptr : it->second.Get();
}

std::vector<NetworkObject*> NetworkManager::SpawnedObjects() const {
    std::vector<NetworkObject*> objects;
    objects.reserve(spawned_.size());
    for (const auto& [id, ref] : spawned_) {
        if (NetworkObject* object = ref.Get()) objects.push_back(object);
    }
    return objects;
}

NetworkObject* NetworkManager::GetPlayerNetworkObject(std::uint64_t clientId) const {
    if (isServer_) {
        auto it = connected_.find(clientId);
        return it == connected_.end() ? nullptr : it->second.PlayerObject();
    }
    if (clientId == localClientId_) return localClient_.PlayerObject();
    for (NetworkObject* object : SpawnedObjects()) {
        if (object->IsPlayerObject() && object->OwnerClientId() == clientId) return object;
    }
    return nullptr;
}

std::vector<NetworkObject*> NetworkManager::ParentsFirst() const {
    std::vector<std::pair<int, NetworkObject*>> ordered;
    for (NetworkObject* object : SpawnedObjects()) {
        int depth = 0;
        for (NetworkObject* p = object->ParentNetworkObject(); p && depth < 1024;
             p = p->ParentNetworkObject())
            ++depth;
        ordered.emplace_back(depth, object);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<NetworkObject*> objects;
    objects.reserve(ordered.size());
    for (const auto& [depth, object] : ordered) objects.push_back(object);
    return objects;
}

bool NetworkManager::SpawnOnServer(NetworkObject& object, std::uint64_t ownerClientId, bool playerObject,
                                   bool destroyWithScene) {
    const std::string name = object.GetGameObject()->Name();
    if (!isServer_ || !isListening_) {
        Log::Error("Only a running server can spawn '{}'", name);
        return false;
    }
    if (object.IsSpawned()) {
        Log::Error("'{}' is already spawned", name);
        return false;
    }
    if (object.IsPendingDestroy()) {
        Log::Error("'{}' is being destroyed and cannot be spawned", name);
        return false;
    }
    if (!object.IsSceneObject()) {
        const std::string& templateName = object.GetGameObject()->PrefabName();
        if (templateName.empty() || !config_.prefabs.Find(templateName)) {
            Log::Error("'{}' is not an instance of a registered network template and cannot be spawned",
                       name);
            return false;
        }
        object.templateName_ = templateName;
        object.templateId_ = NetworkPrefabs::IdOf(templateName);
    }
    if (ownerClientId != ServerClientId && !connected_.contains(ownerClientId)) {
        Log::Error("Client {} is not connected; '{}' is not spawned", ownerClientId, name);
        return false;
    }
    // A network parent is kept when the object sits right under a spawned network object.
    NetworkObject* parent = nullptr;
    if (Transform* up = object.GetTransform()->Parent()) {
        NetworkObject* candidate = up->GetGameObject()->GetComponent<NetworkObject>();
        if (candidate && candidate->IsSpawned()) parent = candidate;
    }
    RegisterSpawn(object, nextObjectId_++, ownerClientId, playerObject, destroyWithScene);
    object.parent_ = parent;
    if (!object.IsSceneObject() && !destroyWithScene && !object.GetTransform()->Parent()) {
        DontDestroyOnLoad(object.GetGameObject());
    }
    for (const std::uint64_t clientId : RemoteClientIds()) {
        if (Peer* peer = PeerOfClient(clientId))
            Enqueue(*peer, NetworkDelivery::Reliable, BuildCreate(object, clientId));
    }
    RunSpawnHooks(object);
    return true;
}

void NetworkManager::RegisterSpawn(NetworkObject& object, std::uint64_t networkObjectId,
                                   std::uint64_t ownerClientId, bool playerObject, bool destroyWithScene) {
    object.networkObjectId_ = networkObjectId;
    object.ownerClientId_ = ownerClientId;
    object.isPlayerObject_ = playerObject;
    object.destroyWithScene_ = destroyWithScene;
    object.spawned_ = true;
    object.despawning_ = false;
    object.CollectBehaviours();
    spawned_[networkObjectId] = &object;
    const auto& behaviours = object.NetworkBehaviours();
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        NetworkBehaviour* behaviour = behaviours[i].Get();
        behaviour->networkObject_ = &object;
        behaviour->behaviourId_ = static_cast<std::uint16_t>(i);
        behaviour->attached_ = true;
        for (NetworkVariableBase* variable : behaviour->variables_) variable->ClearDirty();
    }
    TrackOwner(object, ownerClientId, true);
}

void NetworkManager::RunSpawnHooks(NetworkObject& object) {
    const auto behaviours = object.NetworkBehaviours();
    for (const auto& ref : behaviours) {
        if (!object.IsSpawned()) return;
        NetworkBehaviour* behaviour = ref.Get();
        if (!behaviour) continue;
        try {
            behaviour->RunSpawn();
        } catch (const std::exception& e) {
            Log::Error("OnNetworkSpawn of {} failed: {}", Describe(object), e.what());
        }
    }
}

CreateObjectMessage NetworkManager::BuildCreate(const NetworkObject& object,
                                                std::uint64_t forClientId) const {
    CreateObjectMessage message;
    message.objectId = object.NetworkObjectId();
    message.isSceneObject = object.IsSceneObject();
    if (message.isSceneObject) {
        message.sceneName = object.sceneName_;
        message.sceneIndex = object.sceneIndex_;
    } else {
        message.templateHash = object.templateId_;
    }
    message.ownerClientId = object.OwnerClientId();
    message.isPlayerObject = object.IsPlayerObject();
    message.destroyWithScene = object.DestroyWithScene();
    const Transform* transform = object.GetTransform();
    const NetworkObject* parent = object.ParentNetworkObject();
    if (parent && parent->IsSpawned() && transform->Parent() == parent->GetTransform()) {
        message.parentId = parent->NetworkObjectId();
        message.position = transform->LocalPosition();
        message.rotation = transform->LocalRotation();
    } else {
        message.position = transform->Position();
        message.rotation = transform->Rotation();
    }
    message.scale = transform->LocalScale();
    const auto& behaviours = object.NetworkBehaviours();
    message.behaviourCount = static_cast<std::uint16_t>(behaviours.size());
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        const NetworkBehaviour* behaviour = behaviours[i].Get();
        if (!behaviour) continue;
        for (const NetworkVariableBase* variable : behaviour->variables_) {
            if (!variable->CanClientRead(forClientId, object.OwnerClientId())) continue;
            auto writer = BufferSerializer::Writer(32);
            variable->WriteFull(writer);
            message.variables.push_back(
                VariableState{static_cast<std::uint16_t>(i), variable->Index(), writer.TakeBytes()});
        }
    }
    return message;
}

void NetworkManager::DespawnOnServer(NetworkObject& object, bool destroy, bool destroyHere) {
    if (!object.IsSpawned() || object.despawning_) return;
    object.despawning_ = true;
    // The hooks run while the object can still send; the clients then drop it.
    const auto behaviours = object.NetworkBehaviours();
    for (const auto& ref : behaviours) {
        if (NetworkBehaviour* behaviour = ref.Get()) {
            try {
                behaviour->RunDespawn();
            } catch (const std::exception& e) {
                Log::Error("OnNetworkDespawn of {} failed: {}", Describe(object), e.what());
            }
        }
    }
    EnqueueToClients(RemoteClientIds(), NetworkDelivery::Reliable,
                     DestroyObjectMessage{object.NetworkObjectId(), destroy});
    DespawnLocally(object);
    if (destroy && destroyHere) DestroyInstance(object);
}

void NetworkManager::DespawnLocally(NetworkObject& object) {
    if (!object.IsSpawned()) return;
    object.despawning_ = true;
    const auto behaviours = object.NetworkBehaviours();
    for (const auto& ref : behaviours) {
        NetworkBehaviour* behaviour = ref.Get();
        if (!behaviour) continue;
        try {
            behaviour->RunDespawn();
        } catch (const std::exception& e) {
            Log::Error("OnNetworkDespawn of {} failed: {}", Describe(object), e.what());
        }
        behaviour->attached_ = false;
    }
    TrackOwner(object, object.OwnerClientId(), false);
    spawned_.erase(object.NetworkObjectId());
    object.spawned_ = false;
    object.despawning_ = false;
    object.parent_ = nullptr;
}

void NetworkManager::DestroyInstance(NetworkObject& object) {
    if (!object.IsSceneObject()) {
        if (auto* handler = prefabHandler_.Find(object.templateId_)) {
            handler->Destroy(&object);
            return;
        }
    }
    engine::Destroy(object.GetGameObject());
}

void NetworkManager::OnObjectDestroyed(NetworkObject& object) {
    if (!object.IsSpawned()) return;
    if (isServer_) {
        DespawnOnServer(object, true, false);
    } else {
        DespawnLocally(object);
    }
}

void NetworkManager::TrackOwner(NetworkObject& object, std::uint64_t clientId, bool add) {
    if (isServer_) {
        auto it = connected_.find(clientId);
        if (it == connected_.end()) return;
        auto& owned = it->second.ownedObjects_;
        std::erase_if(owned, [&](const Ref<NetworkObject>& ref) { return ref.Get() == &object || !ref; });
        if (add) owned.emplace_back(&object);
        if (object.IsPlayerObject()) {
            if (add) {
                it->second.playerObject_ = &object;
            } else if (it->second.playerObject_.Get() == &object) {
                it->second.playerObject_ = nullptr;
            }
        }
        return;
    }
    if (clientId != localClientId_ || !object.IsPlayerObject()) return;
    if (add) {
        localClient_.playerObject_ = &object;
    } else if (localClient_.playerObject_.Get() == &object) {
        localClient_.playerObject_ = nullptr;
    }
}

bool NetworkManager::ChangeOwnershipOnServer(NetworkObject& object, std::uint64_t clientId) {
    if (!isServer_) {
        Log::Error("Only the server can change the owner of {}", Describe(object));
        return false;
    }
    if (!object.IsSpawned()) {
        Log::Error("'{}' is not spawned", object.GetGameObject()->Name());
        return false;
    }
    if (clientId != ServerClientId && !connected_.contains(clientId)) {
        Log::Error("Client {} is not connected; {} keeps its owner", clientId, Describe(object));
        return false;
    }
    const std::uint64_t previous = object.OwnerClientId();
    if (previous == clientId) return true;
    FlushDirtyVariables();
    ApplyOwnership(object, clientId);
    EnqueueToClients(RemoteClientIds(), NetworkDelivery::Reliable,
                     ChangeOwnershipMessage{object.NetworkObjectId(), clientId});
    // What only owners may read now reaches the new owner.
    if (Peer* peer = PeerOfClient(clientId)) {
        for (const auto& ref : object.NetworkBehaviours()) {
            NetworkBehaviour* behaviour = ref.Get();
            if (!behaviour) continue;
            for (NetworkVariableBase* variable : behaviour->variables_) {
                if (variable->Permissions().read != NetworkVariableReadPermission::Owner) continue;
                auto writer = BufferSerializer::Writer(32);
                variable->WriteFull(writer);
                VariableDeltaMessage delta;
                delta.objectId = object.NetworkObjectId();
                delta.behaviour = behaviour->behaviourId_;
                delta.variable = variable->Index();
                delta.data = writer.Bytes();
                Enqueue(*peer, NetworkDelivery::Reliable, NetworkMessage(delta));
            }
        }
    }
    RunOwnershipHooks(object, previous, clientId);
    return true;
}

void NetworkManager::ApplyOwnership(NetworkObject& object, std::uint64_t clientId) {
    TrackOwner(object, object.OwnerClientId(), false);
    object.ownerClientId_ = clientId;
    TrackOwner(object, clientId, true);
}

void NetworkManager::RunOwnershipHooks(NetworkObject& object, std::uint64_t previous, std::uint64_t current) {
    const auto behaviours = object.NetworkBehaviours();
    for (const auto& ref : behaviours) {
        NetworkBehaviour* behaviour = ref.Get();
        if (!behaviour || !behaviour->attached_) continue;
        try {
            if (previous == localClientId_) behaviour->OnLostOwnership();
            if (current == localClientId_) behaviour->OnGainedOwnership();
            behaviour->OnOwnershipChanged(previous, current);
        } catch (const std::exception& e) {
            Log::Error("An ownership hook of {} failed: {}", Describe(object), e.what());
        }
    }
}

bool NetworkManager::SetParentOnServer(NetworkObject& object, NetworkObject* parent,
                                       bool worldPositionStays) {
    if (!isServer_) {
        Log::Error("Only the server can parent {}", Describe(object));
        return false;
    }
    if (!object.IsSpawned() || (parent && !parent->IsSpawned())) {
        Log::Error("Only spawned network objects can be parented over the network");
        return false;
    }
    Transform* transform = object.GetTransform();
    Transform* target = parent ? parent->GetTransform() : nullptr;
    transform->SetParent(target, worldPositionStays);
    if (transform->Parent() != target) return false;
    object.parent_ = parent;
    if (!parent && !object.IsSceneObject() && !object.DestroyWithScene())
        DontDestroyOnLoad(object.GetGameObject());
    ParentSyncMessage message{object.NetworkObjectId(), parent ? parent->NetworkObjectId() : 0,
                              transform->LocalPosition(), transform->LocalRotation(),
                              transform->LocalScale()};
    EnqueueToClients(RemoteClientIds(), NetworkDelivery::Reliable, message);
    RunParentHooks(object);
    return true;
}

void NetworkManager::RunParentHooks(NetworkObject& object) {
    const auto behaviours = object.NetworkBehaviours();
    for (const auto& ref : behaviours) {
        NetworkBehaviour* behaviour = ref.Get();
        if (!behaviour || !behaviour->attached_) continue;
        try {
            behaviour->OnNetworkObjectParentChanged(object.ParentNetworkObject());
        } catch (const std::exception& e) {
            Log::Error("A parent hook of {} failed: {}", Describe(object), e.what());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

std::vector<std::string> NetworkManager::LoadedSceneNames() const {
    std::vector<std::string> names;
    auto& scenes = runtime_.Scenes();
    const Scene* active = scenes.ActiveScene();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        const Scene* scene = scenes.GetSceneAt(i);
        if (!scene->IsLoaded() || !scenes.IsRegistered(scene->Name())) continue;
        // The active scene comes first: a client loads it as its single scene.
        if (scene == active) {
            names.insert(names.begin(), scene->Name());
        } else {
            names.push_back(scene->Name());
        }
    }
    return names;
}

void NetworkManager::IndexSceneObjects(Scene& scene) {
    if (!runtime_.Scenes().IsRegistered(scene.Name())) return;
    std::uint32_t index = 0;
    const auto roots = scene.GetRootGameObjects();
    for (GameObject* root : roots) {
        for (NetworkObject* object : root->GetComponentsInChildren<NetworkObject>(true)) {
            const std::uint32_t at = index++;
            if (object->hasSceneKey_ || object->IsSpawned()) continue;
            object->hasSceneKey_ = true;
            object->isSceneObject_ = true;
            object->sceneName_ = scene.Name();
            object->sceneIndex_ = at;
            sceneObjects_[SceneKey{scene.Name(), at}] = object;
        }
    }
}

void NetworkManager::SpawnSceneObjects(const std::string& sceneName) {
    if (!isServer_ || !isListening_) return;
    const auto session = session_;
    for (auto it = sceneObjects_.lower_bound(SceneKey{sceneName, 0});
         it != sceneObjects_.end() && it->first.first == sceneName; ++it) {
        NetworkObject* object = it->second.Get();
        if (!object || object->IsSpawned()) continue;
        SpawnOnServer(*object, ServerClientId, false, true);
        if (session != session_) return;
    }
}

void NetworkManager::OnEngineSceneLoaded(Scene& scene, LoadSceneMode mode) {
    if (!runtime_.Scenes().IsRegistered(scene.Name())) return;
    IndexSceneObjects(scene);
    if (!isListening_) return;
    if (isServer_) {
        SpawnSceneObjects(scene.Name());
        if (serverLoadInFlight_ && scene.Name() == serverLoadScene_) {
            serverLoadInFlight_ = false;
            sceneManager_.onSceneEvent.Invoke(
                SceneEvent{SceneEventType::LoadComplete, localClientId_, scene.Name(), mode});
        }
        return;
    }
    auto awaited = awaitedScenes_.find(scene.Name());
    if (awaited == awaitedScenes_.end()) return;
    awaitedScenes_.erase(awaited);
    sceneEventModes_.erase(scene.Name());
    sceneManager_.onSceneEvent.Invoke(
        SceneEvent{SceneEventType::LoadComplete, localClientId_, scene.Name(), mode});
    if (auto event = sceneEventIds_.find(scene.Name()); event != sceneEventIds_.end()) {
        if (Peer* server = ServerPeer()) {
            Enqueue(*server, NetworkDelivery::Reliable, SceneLoadedMessage{event->second, scene.Name()});
        }
        sceneEventIds_.erase(event);
    }
}

void NetworkManager::OnEngineSceneUnloaded(Scene&) {
    std::erase_if(sceneObjects_, [](const auto& entry) { return !entry.second; });
}

SceneEventProgressStatus NetworkManager::LoadNetworkedScene(const std::string& sceneName,
                                                            LoadSceneMode mode) {
    if (!isListening_) return SceneEventProgressStatus::NotListening;
    if (!isServer_) return SceneEventProgressStatus::ServerOnlyAction;
    if (!config_.enableSceneManagement) return SceneEventProgressStatus::SceneManagementNotEnabled;
    if (!runtime_.Scenes().IsRegistered(sceneName)) {
        Log::Error("Scene '{}' is not registered and cannot be loaded over the network", sceneName);
        return SceneEventProgressStatus::SceneNotRegistered;
    }
    if (serverLoadInFlight_) return SceneEventProgressStatus::SceneEventInProgress;
    serverLoadInFlight_ = true;
    serverLoadScene_ = sceneName;
    const std::uint32_t eventId = nextSceneEventId_++;
    sceneEvents_.emplace_back(eventId, std::make_pair(sceneName, mode));
    if (sceneEvents_.size() > kRememberedSceneEvents) sceneEvents_.erase(sceneEvents_.begin());
    // The clients hear of the load before any object of the new scene.
    EnqueueToClients(RemoteClientIds(), NetworkDelivery::Reliable,
                     SceneLoadMessage{eventId, sceneName, static_cast<std::uint8_t>(mode)});
    sceneManager_.onSceneEvent.Invoke(SceneEvent{SceneEventType::Load, localClientId_, sceneName, mode});
    runtime_.Scenes().LoadScene(sceneName, mode);
    return SceneEventProgressStatus::Started;
}

SceneEventProgressStatus NetworkSceneManager::LoadScene(std::string_view sceneName, LoadSceneMode mode) {
    return manager_.LoadNetworkedScene(std::string(sceneName), mode);
}

}  // namespace engine
