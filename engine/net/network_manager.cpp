/*
 * Runs a network session from two frame hooks: the early one polls transport events and turns
 * messages into calls on the connections, objects, scenes and remote calls, and the late one
 * advances ticks, writes dirty variables and flushes the batches. The parts share context_, which
 * holds the role, state and local client id, along with links_, events_ and statistics_. Starting
 * goes through StartCommon; ending goes through RequestStop and StopSession, which bring the state
 * back to Offline. While a scene is awaited, incoming events are kept in deferred_ in arrival
 * order and handled before newer ones.
 */
#include "engine/net/network_manager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/log/log.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_object.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// After the completion queue and the task timers, so answers given there are seen this frame.
constexpr int kReceiveOrder = 0;
// After the game's own late hooks.
constexpr int kSendOrder = 1000;

}  // namespace

// The frame hooks and scene listeners made here capture this, so the manager must stay at its
// address until the destructor removes them.
NetworkManager::NetworkManager(Runtime& runtime)
    : runtime_(runtime),
      links_(statistics_),
      context_(runtime, config_, links_, events_, statistics_),
      sceneManager_(*this),
      connections_(
          context_, objects_, scenes_,
          NetworkConnections::Hooks{clientConnected, clientDisconnected, [this] { RequestStop(true); }}),
      objects_(context_, connections_, scenes_, prefabHandler_),
      calls_(context_, objects_),
      scenes_(context_, objects_, connections_, sceneManager_) {
    hooks_.push_back(runtime.AddFrameHook(
        FramePhase::EarlyUpdate, [this] { ReceivePhase(); }, kReceiveOrder));
    hooks_.push_back(runtime.AddFrameHook(
        FramePhase::LateUpdate, [this] { SendPhase(); }, kSendOrder));
    sceneLoadedListener_ = runtime.Scenes().sceneLoaded.AddListener([this](Scene& scene, LoadSceneMode mode) {
        NetworkEventQueue::Pass pass(events_);
        scenes_.OnEngineSceneLoaded(scene, mode);
    });
    sceneUnloadedListener_ = runtime.Scenes().sceneUnloaded.AddListener(
        [this](Scene& scene) { scenes_.OnEngineSceneUnloaded(scene); });
    // Scenes loaded before this manager was made.
    for (int i = 0; i < runtime.Scenes().SceneCount(); ++i) scenes_.Index(*runtime.Scenes().GetSceneAt(i));
}

// Hooks and listeners are removed first, so that no frame or scene callback reaches a manager that
// is being destroyed. The transport is then shut down directly, without StopSession, so the
// stopped events are not raised from here.
NetworkManager::~NetworkManager() {
    for (const auto id : hooks_) runtime_.RemoveFrameHook(id);
    runtime_.Scenes().sceneLoaded.RemoveListener(sceneLoadedListener_);
    runtime_.Scenes().sceneUnloaded.RemoveListener(sceneUnloadedListener_);
    if (NetworkTransport* transport = links_.Transport()) transport->Shutdown();
}

// Looked up through the current runtime at each call, so there is no global instance to keep in
// step. Null when no runtime is current.
NetworkManager* NetworkManager::Singleton() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->Find<NetworkManager>() : nullptr;
}

// The links are keyed by ids that the current transport gave out, so it may be replaced only
// between sessions.
void NetworkManager::SetTransport(std::unique_ptr<NetworkTransport> transport) {
    if (IsListening()) {
        Log::Error("The transport cannot change while the network manager runs");
        return;
    }
    links_.SetTransport(std::move(transport));
}

// ---------------------------------------------------------------------------------------------
// Starting and stopping

bool NetworkManager::StartCommon(NetworkRole role) {
    if (IsListening()) {
        Log::Error("The network manager is already running");
        return false;
    }
    NetworkTransport* transport = links_.Transport();
    if (!transport) {
        Log::Error("The network manager has no transport");
        return false;
    }
    // A host also starts the transport as a server; only a pure client connects outwards.
    const bool server = role != NetworkRole::Client;
    if (!(server ? transport->StartServer() : transport->StartClient())) {
        Log::Error("The transport could not start as {}", server ? "a server" : "a client");
        return false;
    }
    // Adds the player prefab to the list when no prefab of that name is there, so it need not be
    // registered by hand. An entry that already has the name is kept.
    if (config_.playerPrefab && !config_.prefabs.Find(config_.playerPrefab->name)) {
        config_.prefabs.Add(*config_.playerPrefab);
    }
    // Role and state change only once the transport has started, so a failed start leaves both as
    // they were.
    context_.role = role;
    context_.state = server ? NetworkConnectionState::Listening : NetworkConnectionState::Connecting;
    context_.localClientId = ServerClientId;
    connections_.Begin();
    tickAccumulator_ = 0.0;
    return true;
}

bool NetworkManager::StartServer() {
    NetworkEventQueue::Pass pass(events_);
    if (!StartCommon(NetworkRole::Server)) return false;
    // The event is queued ahead of the spawning, in the order in which a server should go through
    // them: started first, then the objects of scenes that are already loaded.
    events_.Raise([this] { serverStarted.Invoke(); });
    events_.Then([this] { scenes_.SpawnLoadedScenes(); });
    return true;
}

// Does the server's steps first and queues the host's own connection request last, behind both
// started events and the spawning of loaded scenes.
bool NetworkManager::StartHost() {
    NetworkEventQueue::Pass pass(events_);
    if (!StartCommon(NetworkRole::Host)) return false;
    events_.Raise([this] { serverStarted.Invoke(); });
    events_.Then([this] { scenes_.SpawnLoadedScenes(); });
    events_.Raise([this] { clientStarted.Invoke(); });
    events_.Then([this] { connections_.RequestForHost(); });
    return true;
}

// Success means only that the transport has started. The state is Connecting, and
// HandleClientMessage drops everything but an approval or a disconnect reason until the server
// answers.
bool NetworkManager::StartClient() {
    NetworkEventQueue::Pass pass(events_);
    if (!StartCommon(NetworkRole::Client)) return false;
    events_.Raise([this] { clientStarted.Invoke(); });
    return true;
}

void NetworkManager::Shutdown(bool discardMessageQueue) { RequestStop(discardMessageQueue); }

// Marks the session as shutting down at once but only queues the teardown, so a message handler or
// listener can ask for a stop without the objects and links it is using being reset underneath it.
void NetworkManager::RequestStop(bool discardMessageQueue) {
    if (!context_.IsRunning()) return;
    context_.state = NetworkConnectionState::ShuttingDown;
    events_.Then([this, discardMessageQueue] { StopSession(discardMessageQueue); });
}

void NetworkManager::StopSession(bool discardMessageQueue) {
    // A stop that was queued twice may get here after the session has ended, and then has nothing
    // left to do.
    if (context_.state == NetworkConnectionState::Offline) return;
    context_.state = NetworkConnectionState::ShuttingDown;
    // Despawn hooks may still send; that goes out unless the queue is discarded.
    objects_.DespawnAll();
    // Queued as a second step, behind whatever DespawnAll has added to the event queue.
    events_.Then([this, discardMessageQueue] {
        // Taken now because the role is set to None further down, while the stopped events still
        // have to tell what kind of session it was.
        const bool wasServer = IsServer();
        const bool wasClient = IsClient();
        const bool wasHost = IsHost();
        // Has to come before the transport shuts down and before links_.Clear(), which throws the
        // outboxes away.
        if (!discardMessageQueue) links_.FlushAll();
        events_.EndSession();
        links_.Transport()->Shutdown();
        links_.Clear();
        connections_.Reset();
        objects_.Reset();
        scenes_.Reset();
        deferred_.clear();
        context_.role = NetworkRole::None;
        context_.state = NetworkConnectionState::Offline;
        context_.localClientId = ServerClientId;
        // The argument tells a host from a dedicated server, and in the next event from a pure
        // client.
        if (wasServer) events_.Raise([this, wasHost] { serverStopped.Invoke(wasHost); });
        if (wasClient) events_.Raise([this, wasHost] { clientStopped.Invoke(wasHost); });
    });
}

// ---------------------------------------------------------------------------------------------
// Clients

void NetworkManager::DisconnectClient(std::uint64_t clientId, const std::string& reason) {
    NetworkEventQueue::Pass pass(events_);
    connections_.Disconnect(clientId, reason);
}

// The server asks its connection records. A client has a direct record only of itself, so for
// another client it searches the spawned objects for a player object with that owner, and returns
// null if there is none.
NetworkObject* NetworkManager::GetPlayerNetworkObject(std::uint64_t clientId) const {
    if (IsServer()) return connections_.PlayerObjectOf(clientId);
    if (clientId == context_.localClientId) return connections_.LocalClient().PlayerObject();
    for (NetworkObject* object : SpawnedObjects()) {
        if (object->IsPlayerObject() && object->OwnerClientId() == clientId) return object;
    }
    return nullptr;
}

// Anything past Connecting counts, which includes a listening server and a session that is
// shutting down.
bool NetworkManager::IsApproved() const {
    return context_.state != NetworkConnectionState::Offline &&
           context_.state != NetworkConnectionState::Connecting;
}

// ---------------------------------------------------------------------------------------------
// Frame phases

void NetworkManager::ReceivePhase() {
    NetworkTransport* transport = links_.Transport();
    if (!context_.IsRunning() || !transport) return;
    NetworkEventQueue::Pass pass(events_);
    // Events held back in earlier frames are older than anything polled below, so they go first.
    ResumeDeferred();
    TransportEvent event;
    // Whether the session runs is asked on each turn, because handling an event can stop it.
    while (context_.IsRunning() && transport->PollEvent(event)) {
        // An event waits if a scene is awaited or if older events still wait, since overtaking
        // them would break the order of messages. Polling goes on meanwhile, so the events pile up
        // here and not in the transport. A transport failure is not held back, because it ends the
        // session and discards the queue anyway.
        if (event.type != TransportEventType::TransportFailure &&
            (!deferred_.empty() || scenes_.Awaiting())) {
            deferred_.push_back(std::move(event));
            continue;
        }
        HandleTransportEvent(event);
    }
    if (context_.IsRunning() && IsServer()) events_.Then([this] { connections_.ServicePending(); });
}

// Each event is taken off the queue before it is handled, because HandleData may put the unread
// rest of a batch back at the front. The loop then stops if a scene is awaited again, and the
// remaining events keep their order.
void NetworkManager::ResumeDeferred() {
    while (!deferred_.empty() && !scenes_.Awaiting() && context_.IsRunning()) {
        TransportEvent event = std::move(deferred_.front());
        deferred_.pop_front();
        HandleTransportEvent(event);
    }
}

void NetworkManager::SendPhase() {
    if (!context_.IsRunning() || !links_.Transport()) return;
    if (IsServer()) {
        NetworkEventQueue::Pass pass(events_);
        connections_.ServicePending();
    }
    // Servicing the pending connections may have ended the session, so this is asked again before
    // anything is sent.
    if (!context_.IsRunning()) return;
    if (config_.tickRate > 0) {
        const double step = 1.0 / config_.tickRate;
        // Unscaled time keeps the ticks going when game time is slowed or paused. The cap limits
        // what is owed after a long frame: at a tick rate of 50 the step is 0.02 s, so a frame of
        // 1 s leaves at most 0.16 s, which is 8 ticks.
        tickAccumulator_ = std::min(tickAccumulator_ + runtime_.GetTime().UnscaledDeltaTime(), 8.0 * step);
        bool ticked = false;
        // The small tolerance keeps floating-point rounding from putting off a tick whose step is
        // in effect complete.
        while (tickAccumulator_ + 1e-9 >= step) {
            tickAccumulator_ -= step;
            ++tickCount_;
            ticked = true;
        }
        // Runs at most once per frame, even when tickCount_ has moved on by several steps.
        if (ticked) objects_.Tick();
    }
    // FlushAll sends only what is in the outboxes by then, so the variables have to be written
    // before it to leave in this frame.
    objects_.FlushDirtyVariables();
    links_.FlushAll();
}

// ---------------------------------------------------------------------------------------------
// Transport events

void NetworkManager::HandleTransportEvent(TransportEvent& event) {
    switch (event.type) {
        case TransportEventType::Connect:
            connections_.OnLinkUp(event.transportId);
            break;
        case TransportEventType::Disconnect:
            connections_.OnLinkDown(event.transportId, false);
            break;
        case TransportEventType::TimedOut:
            connections_.OnLinkDown(event.transportId, true);
            break;
        case TransportEventType::Data:
            // The payload moves into shared storage because queued handlers use its bytes after
            // this event is gone; each of them keeps its own reference.
            HandleData(event.transportId, event.channel,
                       std::make_shared<const std::vector<std::uint8_t>>(std::move(event.payload)));
            break;
        case TransportEventType::TransportFailure:
            Log::Error("The network transport failed; the session ends");
            events_.Raise([this] { transportFailure.Invoke(); });
            // Queued messages are discarded, since the transport that would carry them has failed.
            RequestStop(true);
            break;
    }
}

// Reads the frames of one payload in order. A message that cannot be decoded is dropped and the
// next is still read, while broken framing ends the payload. False means that a message asked for
// a pause and that any unread frames are back in deferred_; every other outcome, a refused payload
// included, returns true.
bool NetworkManager::HandleData(std::uint64_t transportId, NetworkDelivery channel, const Payload& payload) {
    statistics_.bytesReceived += payload->size();
    const NetworkLinks::Peer* peer = links_.ByTransport(transportId);
    if (!peer) return true;
    // Copied, because handling a message can remove the link and leave the peer pointer dangling.
    const std::uint64_t from = peer->clientId;
    if (payload->size() > config_.maxReceivePayload) {
        context_.Drop(from, MessageType{},
                      fmt::format("a payload of {} bytes is over the limit of {}", payload->size(),
                                  config_.maxReceivePayload));
        return true;
    }
    FrameReader frames(*payload);
    std::string error;
    while (auto frame = frames.Next()) {
        ++statistics_.messagesReceived;
        const auto type = static_cast<MessageType>(frame->type);
        auto message = DecodeMessage(type, frame->body, error);
        if (!message) {
            context_.Drop(from, type, error);
            continue;
        }
        const bool goOn = IsServer() ? HandleServerMessage(from, *message, payload)
                                     : HandleClientMessage(*message, payload);
        if (!goOn) {
            const auto rest = frames.Rest();
            if (!rest.empty()) {
                // Goes to the front because these frames arrived before anything else that is
                // waiting. They are stored as an ordinary data event, so ResumeDeferred sends them
                // through HandleData like any other payload.
                deferred_.push_front(TransportEvent{TransportEventType::Data, transportId, channel,
                                                    std::vector<std::uint8_t>(rest.begin(), rest.end())});
            }
            return false;
        }
    }
    if (frames.Broken())
        context_.Drop(from, MessageType{}, "the framing of a batch is broken; the rest of it is dropped");
    return true;
}

// Queues the handling of one message inside a catch, so a standard exception thrown by it is
// logged and the session goes on. The callable is stored and runs later, so it must own or share
// whatever it uses; a reference to the caller's locals would dangle.
template <class F>
void NetworkManager::Handle(MessageType type, std::uint64_t from, F&& handle) {
    events_.Then([this, type, from, handle = std::forward<F>(handle)] {
        try {
            handle();
        } catch (const std::exception& e) {
            Log::Error("Handling a {} from {} failed: {}", MessageTypeName(type),
                       IsServer() ? fmt::format("client {}", from) : std::string("the server"), e.what());
        }
    });
}

bool NetworkManager::HandleServerMessage(std::uint64_t clientId, NetworkMessage& message,
                                         const Payload& payload) {
    const MessageType type = TypeOf(message);
    // A client stays in the pending map until it is admitted. During that time only a connection
    // request gets through, and only the first one; after admission a request is dropped and the
    // other messages are accepted.
    auto pending = connections_.Pending().find(clientId);
    const bool isPending = pending != connections_.Pending().end();
    if (const auto* request = std::get_if<ConnectionRequestMessage>(&message)) {
        if (!isPending) {
            context_.Drop(clientId, type, "the client is already admitted");
        } else if (pending->second.requested) {
            context_.Drop(clientId, type, "a second connection request");
        } else {
            connections_.OnRequest(clientId, *request);
        }
        return true;
    }
    if (isPending) {
        context_.Drop(clientId, type, "the client is not admitted yet");
        return true;
    }
    // The messages' bytes stay in the payload, which the queued handling keeps alive.
    if (auto* call = std::get_if<ServerRpcMessage>(&message)) {
        Handle(type, clientId,
               [this, clientId, payload, call = *call] { calls_.OnServerRpc(clientId, call); });
    } else if (auto* delta = std::get_if<VariableDeltaMessage>(&message)) {
        Handle(type, clientId,
               [this, clientId, payload, delta = *delta] { objects_.OnVariableDelta(clientId, delta); });
    } else if (auto* loaded = std::get_if<SceneLoadedMessage>(&message)) {
        Handle(type, clientId, [this, clientId, loaded = std::move(*loaded)] {
            scenes_.OnSceneLoadedByClient(clientId, loaded);
        });
    } else {
        context_.Drop(clientId, type, "only the server sends this");
    }
    return true;
}

bool NetworkManager::HandleClientMessage(NetworkMessage& message, const Payload& payload) {
    constexpr std::uint64_t server = ServerClientId;
    const MessageType type = TypeOf(message);
    // Tested ahead of the state, because a server may turn away a client that is still connecting,
    // and the reason has to get through then too.
    if (auto* reason = std::get_if<DisconnectReasonMessage>(&message)) {
        connections_.OnDisconnectReason(std::move(reason->reason));
        return true;
    }
    // Before approval only the approval itself is accepted. It brings the client's id and the
    // scenes to follow; a false result from FollowServer pauses the batch, so the messages behind
    // it wait in deferred_.
    if (context_.state == NetworkConnectionState::Connecting) {
        if (const auto* approved = std::get_if<ConnectionApprovedMessage>(&message)) {
            connections_.OnApproved(approved->clientId);
            return scenes_.FollowServer(approved->scenes);
        }
        context_.Drop(server, type, "this client is not approved yet");
        return true;
    }
    if (std::holds_alternative<SynchronizationCompleteMessage>(message)) {
        connections_.OnSynchronized();
    } else if (auto* create = std::get_if<CreateObjectMessage>(&message)) {
        Handle(type, server, [this, create = std::move(*create)] { objects_.OnCreate(create); });
    } else if (const auto* destroy = std::get_if<DestroyObjectMessage>(&message)) {
        Handle(type, server, [this, destroy = *destroy] { objects_.OnDestroy(destroy); });
    } else if (const auto* owner = std::get_if<ChangeOwnershipMessage>(&message)) {
        Handle(type, server, [this, owner = *owner] { objects_.OnChangeOwnership(owner); });
    } else if (const auto* parent = std::get_if<ParentSyncMessage>(&message)) {
        Handle(type, server, [this, parent = *parent] { objects_.OnParentSync(parent); });
    } else if (const auto* call = std::get_if<ClientRpcMessage>(&message)) {
        Handle(type, server, [this, payload, call = *call] { calls_.OnClientRpc(call); });
    } else if (const auto* delta = std::get_if<VariableDeltaMessage>(&message)) {
        Handle(type, server, [this, payload, delta = *delta] { objects_.OnVariableDelta(server, delta); });
    } else if (const auto* load = std::get_if<SceneLoadMessage>(&message)) {
        // Called directly and not through Handle, because HandleData needs the answer now to
        // decide whether to read the next frame or defer the rest.
        return scenes_.OnSceneLoad(*load);
    } else if (std::holds_alternative<ConnectionApprovedMessage>(message)) {
        context_.Drop(server, type, "this client is already approved");
    } else {
        context_.Drop(server, type, "only clients send this");
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// For network objects, behaviours and the scene manager

bool NetworkManager::SpawnOnServer(NetworkObject& object, std::uint64_t ownerClientId, bool playerObject,
                                   bool destroyWithScene) {
    // This and the similar entry points below can be reached outside the receive and send phases,
    // so each opens its own pass on the event queue around the call.
    NetworkEventQueue::Pass pass(events_);
    return objects_.Spawn(object, ownerClientId, playerObject, destroyWithScene);
}

void NetworkManager::DespawnOnServer(NetworkObject& object, bool destroy) {
    NetworkEventQueue::Pass pass(events_);
    objects_.Despawn(object, destroy);
}

bool NetworkManager::ChangeOwnershipOnServer(NetworkObject& object, std::uint64_t clientId) {
    NetworkEventQueue::Pass pass(events_);
    return objects_.ChangeOwnership(object, clientId);
}

bool NetworkManager::SetParentOnServer(NetworkObject& object, NetworkObject* parent,
                                       bool worldPositionStays) {
    NetworkEventQueue::Pass pass(events_);
    return objects_.SetParent(object, parent, worldPositionStays);
}

void NetworkManager::OnObjectDestroyed(NetworkObject& object) {
    NetworkEventQueue::Pass pass(events_);
    objects_.OnObjectDestroyed(object);
}

SceneEventProgressStatus NetworkManager::LoadNetworkedScene(const std::string& sceneName,
                                                            LoadSceneMode mode) {
    NetworkEventQueue::Pass pass(events_);
    return scenes_.Load(sceneName, mode);
}

SceneEventProgressStatus NetworkSceneManager::LoadScene(std::string_view sceneName, LoadSceneMode mode) {
    // Holds no loading logic of its own: the manager opens the pass and hands the request to
    // scenes_, whose status is returned unchanged.
    return manager_.LoadNetworkedScene(std::string(sceneName), mode);
}

}  // namespace engine
