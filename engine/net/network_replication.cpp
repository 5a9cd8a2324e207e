/*
 * Keeps the table of spawned network objects and brings the clients' set of objects in line with
 * the server's. The server spawns, despawns, re-owns and re-parents, and sends such a change as a
 * reliable message, which a client carries out through the matching handler. Both sides enter an
 * object through RegisterSpawn, and a despawn takes it out through Detach, so table, owner
 * tracking and the behaviours' attached flags change together. Hooks into game code are queued on
 * the context's events rather than called in place, and a despawn queues its detach behind its
 * hooks. Variable changes gather in dirty_ until FlushDirtyVariables sends them, which also has to
 * happen before an owner changes.
 */
#include "engine/net/network_replication.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/log.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_connections.h"
#include "engine/net/network_object.h"
#include "engine/net/network_scene_sync.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

// Gives log text such as 'Crate' (object 7). It reads the game object, so the network object must
// still be alive, though it need not be spawned: Detach leaves the id in place.
std::string Describe(const NetworkObject& object) {
    return fmt::format("'{}' (object {})", object.GetGameObject()->Name(), object.NetworkObjectId());
}

}  // namespace

NetworkReplication::NetworkReplication(NetworkContext& context, NetworkConnections& connections,
                                       NetworkSceneSync& scenes, NetworkPrefabHandler& prefabHandler)
    : context_(context), connections_(connections), scenes_(scenes), prefabHandler_(prefabHandler) {}

// Only the two tables are emptied: no hook runs, no message goes out and no instance is destroyed.
// DespawnAll is the path that does the orderly part on this side. The id counter is not touched,
// so new spawns go on from where it stood.
void NetworkReplication::Reset() {
    spawned_.clear();
    dirty_.clear();
}

// Null covers two cases that callers treat alike: an id that is not in the table, and an entry
// whose handle no longer leads to an object.
NetworkObject* NetworkReplication::Find(std::uint64_t networkObjectId) const {
    auto it = spawned_.find(networkObjectId);
    return it == spawned_.end() ? nullptr : it->second.Get();
}

// The result is a copy, so a caller can despawn objects while it walks the list without disturbing
// an iterator of spawned_. The pointers are plain ones, meant for use at once and not for keeping.
std::vector<NetworkObject*> NetworkReplication::Spawned() const {
    std::vector<NetworkObject*> objects;
    objects.reserve(spawned_.size());
    for (const auto& [id, ref] : spawned_) {
        if (NetworkObject* object = ref.Get()) objects.push_back(object);
    }
    return objects;
}

// Orders objects by how many network parents stand above them. With a cart, a crate on it and a
// lamp on the crate, the depths are 0, 1 and 2, so the cart comes first and the lamp last. The
// stable sort leaves objects of equal depth in table order.
std::vector<NetworkObject*> NetworkReplication::ParentsFirst() const {
    std::vector<std::pair<int, NetworkObject*>> ordered;
    for (NetworkObject* object : Spawned()) {
        int depth = 0;
        // The bound ends the walk even if the parent links formed a ring. A chain longer than that
        // is simply sorted as depth 1024.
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

// ---------------------------------------------------------------------------------------------
// Hooks into game code, each run from the queue while its object is still spawned

void NetworkReplication::RaiseSpawnHooks(NetworkObject& object) {
    // Handles are captured instead of the reference, because the object or a behaviour may be gone
    // when the queue gets to the entry. Each behaviour has an entry and a try block of its own, so
    // a hook that throws does not keep its siblings from running.
    Ref<NetworkObject> owner(&object);
    for (const auto& ref : object.NetworkBehaviours()) {
        context_.events.Raise([owner, ref] {
            NetworkObject* target = owner.Get();
            NetworkBehaviour* behaviour = ref.Get();
            if (!target || !target->IsSpawned() || !behaviour) return;
            try {
                behaviour->RunSpawn();
            } catch (const std::exception& e) {
                Log::Error("OnNetworkSpawn of {} failed: {}", Describe(*target), e.what());
            }
        });
    }
}

void NetworkReplication::RaiseDespawnHooks(NetworkObject& object) {
    Ref<NetworkObject> owner(&object);
    for (const auto& ref : object.NetworkBehaviours()) {
        context_.events.Raise([owner, ref] {
            NetworkObject* target = owner.Get();
            NetworkBehaviour* behaviour = ref.Get();
            // There is no test for being spawned here, unlike in the spawn hook. Despawn and
            // DespawnHere queue their detach step after these entries.
            if (!target || !behaviour) return;
            try {
                behaviour->RunDespawn();
            } catch (const std::exception& e) {
                Log::Error("OnNetworkDespawn of {} failed: {}", Describe(*target), e.what());
            }
        });
    }
}

void NetworkReplication::RaiseOwnershipHooks(NetworkObject& object, std::uint64_t previous,
                                             std::uint64_t current) {
    Ref<NetworkObject> owner(&object);
    for (const auto& ref : object.NetworkBehaviours()) {
        context_.events.Raise([this, owner, ref, previous, current] {
            NetworkObject* target = owner.Get();
            NetworkBehaviour* behaviour = ref.Get();
            // A behaviour detached since the entry was queued gets no ownership hook, as it no
            // longer belongs to a spawned object.
            if (!target || !behaviour || !behaviour->attached_) return;
            try {
                // Callers skip the case of an unchanged owner, so at most one of the first two
                // hooks runs on a given machine. When an object goes from client 3 to client 5,
                // client 3 runs OnLostOwnership, client 5 runs OnGainedOwnership, and both, like
                // the other machines, then run OnOwnershipChanged(3, 5).
                if (previous == context_.localClientId) behaviour->OnLostOwnership();
                if (current == context_.localClientId) behaviour->OnGainedOwnership();
                behaviour->OnOwnershipChanged(previous, current);
            } catch (const std::exception& e) {
                Log::Error("An ownership hook of {} failed: {}", Describe(*target), e.what());
            }
        });
    }
}

void NetworkReplication::RaiseParentHooks(NetworkObject& object) {
    Ref<NetworkObject> owner(&object);
    for (const auto& ref : object.NetworkBehaviours()) {
        context_.events.Raise([owner, ref] {
            NetworkObject* target = owner.Get();
            NetworkBehaviour* behaviour = ref.Get();
            if (!target || !behaviour || !behaviour->attached_) return;
            try {
                // The parent is read when the hook runs, not when it was queued. After two quick
                // changes of parent both hooks may therefore report the later one.
                behaviour->OnNetworkObjectParentChanged(target->ParentNetworkObject());
            } catch (const std::exception& e) {
                Log::Error("A parent hook of {} failed: {}", Describe(*target), e.what());
            }
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Spawning

bool NetworkReplication::Spawn(NetworkObject& object, std::uint64_t ownerClientId, bool playerObject,
                               bool destroyWithScene) {
    // The checks come before RegisterSpawn, so a false return means the object was not entered in
    // the table, no client was told and no hook was queued.
    const std::string name = object.GetGameObject()->Name();
    if (!context_.IsServer() || !context_.IsRunning()) {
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
    // A scene object is found on the client by scene name and index and needs no template. An
    // instance has to be built there from a template id, so its template must be registered here
    // before the id is worth sending.
    if (!object.IsSceneObject()) {
        const std::string& templateName = object.GetGameObject()->PrefabName();
        if (templateName.empty() || !context_.config.prefabs.Find(templateName)) {
            Log::Error("'{}' is not an instance of a registered network template and cannot be spawned",
                       name);
            return false;
        }
        object.templateName_ = templateName;
        object.templateId_ = NetworkPrefabs::IdOf(templateName);
    }
    // The server's own id is exempt, since the admission check is meant for connected clients. For
    // others an unknown owner is refused before anything is tracked under that id.
    if (ownerClientId != NetworkContext::ServerClientId && !connections_.IsAdmitted(ownerClientId)) {
        Log::Error("Client {} is not connected; '{}' is not spawned", ownerClientId, name);
        return false;
    }
    // A network parent is kept when the object sits right under a spawned network object.
    NetworkObject* parent = nullptr;
    // Only the direct parent transform is looked at. If a plain game object sits between the two
    // network objects, no network parent is recorded and BuildCreate sends world coordinates
    // instead.
    if (Transform* up = object.GetTransform()->Parent()) {
        NetworkObject* candidate = up->GetGameObject()->GetComponent<NetworkObject>();
        if (candidate && candidate->IsSpawned()) parent = candidate;
    }
    // Registration and the parent link have to come before BuildCreate, which reads the id, owner,
    // behaviours and parent from the object.
    RegisterSpawn(object, nextObjectId_++, ownerClientId, playerObject, destroyWithScene);
    object.parent_ = parent;
    // Only an object at the root is moved out of its scene; one with a parent stays with that
    // parent. Scene objects are left where they are.
    if (!object.IsSceneObject() && !destroyWithScene && !object.GetTransform()->Parent()) {
        DontDestroyOnLoad(object.GetGameObject());
    }
    // Each client gets a message built for it, because the variables it may read depend on its id
    // and on the owner.
    for (const std::uint64_t clientId : connections_.RemoteIds()) {
        if (NetworkLinks::Peer* peer = context_.links.ByClient(clientId))
            context_.links.Enqueue(*peer, NetworkDelivery::Reliable, BuildCreate(object, clientId));
    }
    // The hooks are queued after the create messages, so what a spawn hook sends about this object
    // is queued behind the message that makes it known to the clients.
    RaiseSpawnHooks(object);
    return true;
}

void NetworkReplication::RegisterSpawn(NetworkObject& object, std::uint64_t networkObjectId,
                                       std::uint64_t ownerClientId, bool playerObject,
                                       bool destroyWithScene) {
    // Common entry point of Spawn on the server and OnCreate on a client. Resetting despawning_
    // along with the rest lets an object that was despawned but kept start over cleanly.
    object.networkObjectId_ = networkObjectId;
    object.ownerClientId_ = ownerClientId;
    object.isPlayerObject_ = playerObject;
    object.destroyWithScene_ = destroyWithScene;
    object.spawned_ = true;
    object.despawning_ = false;
    // Collecting has to come before the loop, which numbers the behaviours by their position in
    // this list. Messages name a behaviour by that number, so server and client must collect them
    // in the same order for a variable to land on the right one.
    object.CollectBehaviours();
    spawned_[networkObjectId] = &object;
    const auto& behaviours = object.NetworkBehaviours();
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        NetworkBehaviour* behaviour = behaviours[i].Get();
        behaviour->networkObject_ = &object;
        behaviour->behaviourId_ = static_cast<std::uint16_t>(i);
        behaviour->attached_ = true;
        // The create message carries full values, so changes made before the spawn need not go out
        // a second time as deltas.
        for (NetworkVariableBase* variable : behaviour->variables_) variable->ClearDirty();
    }
    connections_.TrackOwner(object, ownerClientId, true);
}

void NetworkReplication::SpawnPlayer(std::uint64_t clientId, const ConnectionApprovalResponse& response) {
    const NetworkConfig& config = context_.config;
    if (!config.playerPrefab) {
        Log::Warning("A player object was asked for client {}, but no player template is set", clientId);
        return;
    }
    const Prefab& prefab = *config.playerPrefab;
    // Without a position or rotation in the approval response the player starts at the origin,
    // unrotated.
    const Vec3 position = response.Position.value_or(Vec3(0.0f));
    const Quat rotation = response.Rotation.value_or(QuatIdentity());
    Runtime::Scope scope(context_.runtime);
    NetworkObject* object = nullptr;
    // A registered handler takes the place of Instantiate. It may return null, and then there is
    // nothing to spawn.
    if (auto* handler = prefabHandler_.Find(prefab.name)) {
        object = handler->Instantiate(clientId, position, rotation);
    } else {
        GameObject* root = Instantiate(prefab, context_.runtime, position, rotation);
        object = root->GetComponent<NetworkObject>();
        if (!object) {
            Log::Error("The player template '{}' has no network object on its root", prefab.name);
            // The fresh copy is destroyed again; otherwise an unspawned player instance would stay
            // behind on the server.
            engine::Destroy(root);
            return;
        }
    }
    // Passing false for destroyWithScene makes Spawn move a parentless player out of the scene, so
    // that unloading the scene does not take the player along.
    if (object) Spawn(*object, clientId, true, false);
}

void NetworkReplication::SendSnapshot(NetworkLinks::Peer& peer, std::uint64_t clientId) {
    // Parents have to be created first, because OnCreate looks the parent up by id when the child
    // arrives. A child sent ahead of its parent would be created without it.
    for (NetworkObject* object : ParentsFirst())
        context_.links.Enqueue(peer, NetworkDelivery::Reliable, BuildCreate(*object, clientId));
}

CreateObjectMessage NetworkReplication::BuildCreate(const NetworkObject& object,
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
    // A parent id is sent only if the transform really hangs under the network parent, and its
    // presence tells OnCreate to read the position as local. Take a crate at x = 5 under an
    // unrotated, unscaled cart at x = 4: with the parent id it is sent as x = 1, without it as x =
    // 5.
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
        // The index still advances past a behaviour that is gone, so the states of later ones keep
        // the number the client knows them by.
        if (!behaviour) continue;
        for (const NetworkVariableBase* variable : behaviour->variables_) {
            // Values this client may not read are left out of the message altogether. If it
            // becomes the owner later, ChangeOwnership sends the ones reserved for owners.
            if (!variable->CanClientRead(forClientId, object.OwnerClientId())) continue;
            auto writer = BufferSerializer::Writer(32);
            variable->WriteFull(writer);
            message.variables.push_back(
                VariableState{static_cast<std::uint16_t>(i), variable->Index(), writer.TakeBytes()});
        }
    }
    return message;
}

// ---------------------------------------------------------------------------------------------
// Despawning

void NetworkReplication::Despawn(NetworkObject& object, bool destroy, bool destroyHere) {
    // The flag makes a second call harmless while the first is still queued, for instance when a
    // despawn hook despawns the object again.
    if (!object.IsSpawned() || object.despawning_) return;
    object.despawning_ = true;
    // The hooks run while the object can still send; the clients then drop it.
    RaiseDespawnHooks(object);
    // Sending and detaching wait behind the hooks, which can destroy the object themselves, so the
    // handle is looked up anew. The two flags are separate: destroy is what the clients are told,
    // while destroyHere decides whether this step also destroys the server's instance.
    context_.events.Then([this, ref = Ref<NetworkObject>(&object), destroy, destroyHere] {
        NetworkObject* target = ref.Get();
        if (!target || !target->IsSpawned()) return;
        context_.links.EnqueueTo(connections_.RemoteIds(), NetworkDelivery::Reliable,
                                 DestroyObjectMessage{target->NetworkObjectId(), destroy});
        // Detaching comes before destroying. OnObjectDestroyed then finds the object no longer
        // spawned and does not start another despawn.
        Detach(*target);
        if (destroy && destroyHere) DestroyInstance(*target);
    });
}

void NetworkReplication::DespawnHere(NetworkObject& object, bool destroyInstance) {
    // Does the same as Despawn for this machine alone and sends nothing. Clients use it to follow
    // the server's messages, and DespawnAll uses it on either side.
    if (!object.IsSpawned()) return;
    object.despawning_ = true;
    RaiseDespawnHooks(object);
    context_.events.Then([this, ref = Ref<NetworkObject>(&object), destroyInstance] {
        NetworkObject* target = ref.Get();
        // If two despawns were queued for one object, the first detaches it and the second stops
        // here.
        if (!target || !target->IsSpawned()) return;
        Detach(*target);
        if (destroyInstance) DestroyInstance(*target);
    });
}

// Undoes RegisterSpawn but destroys nothing. With attached_ off, a behaviour gets no more ticks,
// its pending variable changes are discarded at the next flush, and queued ownership and parent
// hooks skip it. Owner and id are read from the object here, so they must still hold the values it
// was registered with.
void NetworkReplication::Detach(NetworkObject& object) {
    for (const auto& ref : object.NetworkBehaviours()) {
        if (NetworkBehaviour* behaviour = ref.Get()) behaviour->attached_ = false;
    }
    connections_.TrackOwner(object, object.OwnerClientId(), false);
    spawned_.erase(object.NetworkObjectId());
    object.spawned_ = false;
    object.despawning_ = false;
    object.parent_ = nullptr;
}

void NetworkReplication::DestroyInstance(NetworkObject& object) {
    if (!object.IsSceneObject()) {
        // An instance whose template has a handler goes back to that handler, which decides what
        // becomes of it; a pool could keep it, for example. Scene objects were not made by a
        // handler and skip this.
        if (auto* handler = prefabHandler_.Find(object.templateId_)) {
            handler->Destroy(&object);
            return;
        }
    }
    engine::Destroy(object.GetGameObject());
}

void NetworkReplication::DespawnAll() {
    // Instances are destroyed, while scene objects are only detached and stay in their scene. No
    // client is told, so this is for ending the session on this side.
    for (NetworkObject* object : Spawned()) DespawnHere(*object, !object->IsSceneObject());
}

void NetworkReplication::OnObjectDestroyed(NetworkObject& object) {
    // Entered when an instance is going away by itself. Objects that were detached first, as in
    // DestroyInstance, stop here. For the rest, the instance must not be destroyed a second time:
    // the server passes false for destroyHere but still tells the clients to destroy theirs, and a
    // client only tidies up its own side.
    if (!object.IsSpawned()) return;
    if (context_.IsServer()) {
        Despawn(object, true, false);
    } else {
        DespawnHere(object, false);
    }
}

void NetworkReplication::ReleaseOwnedBy(std::uint64_t clientId) {
    for (NetworkObject* object : Spawned()) {
        if (object->OwnerClientId() != clientId) continue;
        if (object->DontDestroyWithOwner()) {
            // Objects marked to outlive their owner pass to the server. The change is queued, so
            // the object is looked up again through its handle and skipped if it is gone by then.
            context_.events.Then([this, ref = Ref<NetworkObject>(object)] {
                if (NetworkObject* target = ref.Get())
                    ChangeOwnership(*target, NetworkContext::ServerClientId);
            });
        } else {
            Despawn(*object, true);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Ownership and parents

bool NetworkReplication::ChangeOwnership(NetworkObject& object, std::uint64_t clientId) {
    if (!context_.IsServer()) {
        Log::Error("Only the server can change the owner of {}", Describe(object));
        return false;
    }
    if (!object.IsSpawned()) {
        Log::Error("'{}' is not spawned", object.GetGameObject()->Name());
        return false;
    }
    if (clientId != NetworkContext::ServerClientId && !connections_.IsAdmitted(clientId)) {
        Log::Error("Client {} is not connected; {} keeps its owner", clientId, Describe(object));
        return false;
    }
    const std::uint64_t previous = object.OwnerClientId();
    // Handing an object to its present owner counts as success, but sends no message and runs no
    // hook.
    if (previous == clientId) return true;
    // Pending changes must leave while the old owner is still set, because the flush picks
    // receivers by the current owner. If client 3 hands over to client 5, a change to an
    // owner-only variable made before that still reaches client 3; flushed afterwards, it would be
    // held back from it.
    FlushDirtyVariables();
    ApplyOwnership(object, clientId);
    context_.links.EnqueueTo(connections_.RemoteIds(), NetworkDelivery::Reliable,
                             ChangeOwnershipMessage{object.NetworkObjectId(), clientId});
    // What only owners may read now reaches the new owner.
    if (NetworkLinks::Peer* peer = context_.links.ByClient(clientId)) {
        for (const auto& ref : object.NetworkBehaviours()) {
            NetworkBehaviour* behaviour = ref.Get();
            if (!behaviour) continue;
            for (NetworkVariableBase* variable : behaviour->variables_) {
                // Variables with another read permission are not sent again, since their readers
                // do not depend on who the owner is.
                if (variable->Permissions().read != NetworkVariableReadPermission::Owner) continue;
                auto writer = BufferSerializer::Writer(32);
                variable->WriteFull(writer);
                // The full value travels in a delta message and so reaches the new owner through
                // OnVariableDelta. It is queued after the ownership message.
                VariableDeltaMessage delta;
                delta.objectId = object.NetworkObjectId();
                delta.behaviour = behaviour->behaviourId_;
                delta.variable = variable->Index();
                delta.data = writer.Bytes();
                context_.links.Enqueue(*peer, NetworkDelivery::Reliable, NetworkMessage(delta));
            }
        }
    }
    RaiseOwnershipHooks(object, previous, clientId);
    return true;
}

void NetworkReplication::ApplyOwnership(NetworkObject& object, std::uint64_t clientId) {
    // The old owner has to be untracked before the field is overwritten, because it is read from
    // the object itself.
    connections_.TrackOwner(object, object.OwnerClientId(), false);
    object.ownerClientId_ = clientId;
    connections_.TrackOwner(object, clientId, true);
}

bool NetworkReplication::SetParent(NetworkObject& object, NetworkObject* parent, bool worldPositionStays) {
    if (!context_.IsServer()) {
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
    // Reading the parent back shows whether the transform accepted the change. If it did not,
    // parent_ stays as it was and no client hears of it.
    if (transform->Parent() != target) return false;
    object.parent_ = parent;
    if (!parent && !object.IsSceneObject() && !object.DestroyWithScene())
        DontDestroyOnLoad(object.GetGameObject());
    // The local values are read after the move, so they already fit the new parent whichever way
    // worldPositionStays was set. An object at x = 5 that keeps its place under an unrotated,
    // unscaled parent at x = 4 is sent as x = 1, and the client can apply that directly. A parent
    // id of 0 means no parent.
    ParentSyncMessage message{object.NetworkObjectId(), parent ? parent->NetworkObjectId() : 0,
                              transform->LocalPosition(), transform->LocalRotation(),
                              transform->LocalScale()};
    context_.links.EnqueueTo(connections_.RemoteIds(), NetworkDelivery::Reliable, message);
    RaiseParentHooks(object);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Client side

void NetworkReplication::OnCreate(const CreateObjectMessage& message) {
    constexpr std::uint64_t server = NetworkContext::ServerClientId;
    // A second create for a known id is dropped whole, leaving the existing object and its
    // variables untouched.
    if (spawned_.contains(message.objectId)) {
        context_.Drop(server, MessageType::CreateObject,
                      fmt::format("object {} already exists", message.objectId));
        return;
    }
    Runtime::Scope scope(context_.runtime);
    NetworkObject* parent = nullptr;
    if (message.parentId != 0) {
        parent = Find(message.parentId);
        if (!parent)
            Log::Warning("The network parent {} of object {} is not spawned here", message.parentId,
                         message.objectId);
    }
    NetworkObject* object = nullptr;
    std::string templateName;
    // A scene object already exists here once its scene is loaded, so it is looked up and not
    // created. One that is spawned already is refused, since registering it again would put it in
    // the table under two ids.
    if (message.isSceneObject) {
        object = scenes_.FindSceneObject(message.sceneName, message.sceneIndex);
        if (!object || object->IsSpawned()) {
            context_.Drop(server, MessageType::CreateObject,
                          fmt::format("no unspawned object #{} of scene '{}' here", message.sceneIndex,
                                      message.sceneName));
            return;
        }
    } else {
        // The template must be registered here even if a handler makes the instance, so a handler
        // alone is not enough.
        const Prefab* prefab = context_.config.prefabs.FindById(message.templateHash);
        if (!prefab) {
            context_.Drop(
                server, MessageType::CreateObject,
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
            GameObject* root = Instantiate(*prefab, context_.runtime, message.position, message.rotation);
            object = root->GetComponent<NetworkObject>();
            if (!object) {
                Log::Error("The network template '{}' has no network object on its root", prefab->name);
                engine::Destroy(root);
                return;
            }
        }
    }
    Transform* transform = object->GetTransform();
    // This mirrors BuildCreate: under a parent the message holds local values, otherwise world
    // values. The scale is local in both cases.
    if (parent) {
        transform->SetParent(parent->GetTransform(), false);
        transform->SetLocalPosition(message.position);
        transform->SetLocalRotation(message.rotation);
    } else {
        transform->SetPositionAndRotation(message.position, message.rotation);
    }
    transform->SetLocalScale(message.scale);
    // DestroyInstance later uses this id to find the handler that made the instance.
    object->templateId_ = message.templateHash;
    object->templateName_ = templateName;
    // This has to run before the variables are read, because it collects the behaviours that the
    // states are matched against.
    RegisterSpawn(*object, message.objectId, message.ownerClientId, message.isPlayerObject,
                  message.destroyWithScene);
    object->parent_ = parent;
    // A different count is only a warning, and states whose numbers exist here are still applied.
    // It usually points to a template or scene that differs between the two sides.
    if (object->NetworkBehaviours().size() != message.behaviourCount) {
        Log::Warning("{} has {} network behaviours here and {} on the server", Describe(*object),
                     object->NetworkBehaviours().size(), message.behaviourCount);
    }
    for (const auto& state : message.variables) {
        NetworkBehaviour* behaviour = object->NetworkBehaviourAt(state.behaviour);
        // Both indexes come from the message and are checked before use. A bad one costs that
        // single state, and the loop goes on with the next.
        if (!behaviour || state.variable >= behaviour->variables_.size()) {
            context_.Drop(
                server, MessageType::CreateObject,
                fmt::format("{} has no variable {}.{}", Describe(*object), state.behaviour, state.variable));
            continue;
        }
        try {
            behaviour->variables_[state.variable]->Read(state.data, context_.config.readLimits, false);
        } catch (const InvalidOperationError& e) {
            context_.Drop(server, MessageType::CreateObject, e.what());
        }
    }
    if (!message.isSceneObject && !message.destroyWithScene && !transform->Parent()) {
        DontDestroyOnLoad(object->GetGameObject());
    }
    // Queued last, so that OnNetworkSpawn finds the parent set and the server's initial values in
    // place.
    RaiseSpawnHooks(*object);
}

void NetworkReplication::OnDestroy(const DestroyObjectMessage& message) {
    NetworkObject* object = Find(message.objectId);
    if (!object) return;  // gone here already (its scene was unloaded, say)
    // An instance is destroyed here even if the server kept its own, because a later spawn would
    // create a new one. A scene object is destroyed only on request; otherwise it stays, ready to
    // be found by the next create message.
    DespawnHere(*object, !object->IsSceneObject() || message.destroy);
}

void NetworkReplication::OnChangeOwnership(const ChangeOwnershipMessage& message) {
    NetworkObject* object = Find(message.objectId);
    if (!object) return;
    const std::uint64_t previous = object->OwnerClientId();
    // A repeated message for the same owner ends here, so the hooks run only on a real change.
    if (previous == message.ownerClientId) return;
    ApplyOwnership(*object, message.ownerClientId);
    RaiseOwnershipHooks(*object, previous, message.ownerClientId);
}

void NetworkReplication::OnParentSync(const ParentSyncMessage& message) {
    NetworkObject* object = Find(message.objectId);
    if (!object) return;
    NetworkObject* parent = nullptr;
    if (message.parentId != 0) {
        parent = Find(message.parentId);
        // Unlike in OnCreate, an unknown parent drops the whole message, and the object keeps its
        // present parent and place.
        if (!parent) {
            context_.Drop(NetworkContext::ServerClientId, MessageType::ParentSync,
                          fmt::format("the parent {} is not spawned here", message.parentId));
            return;
        }
    }
    Transform* transform = object->GetTransform();
    transform->SetParent(parent ? parent->GetTransform() : nullptr, false);
    // If the transform did not take the new parent, the local values would be measured from the
    // wrong one, so neither they nor parent_ are applied.
    if (transform->Parent() != (parent ? parent->GetTransform() : nullptr)) return;
    transform->SetLocalPosition(message.position);
    transform->SetLocalRotation(message.rotation);
    transform->SetLocalScale(message.scale);
    object->parent_ = parent;
    if (!parent && !object->IsSceneObject() && !object->DestroyWithScene())
        DontDestroyOnLoad(object->GetGameObject());
    RaiseParentHooks(*object);
}

// ---------------------------------------------------------------------------------------------
// Variables

NetworkBehaviour* NetworkReplication::Resolve(std::uint64_t fromClientId, MessageType type,
                                              std::uint64_t objectId, std::uint16_t behaviourIndex) {
    // Turns the ids in a message into a behaviour, or returns null once the drop has been counted
    // or reported, so a caller only has to stop. A missing object gets a mere debug line, while a
    // wrong behaviour number on a living object goes through Drop with its sender.
    NetworkObject* object = Find(objectId);
    if (!object) {
        // Usual when the object was despawned while the message was under way.
        ++context_.statistics.messagesDropped;
        Log::Debug("A {} for object {}, which is not spawned here, was dropped", MessageTypeName(type),
                   objectId);
        return nullptr;
    }
    NetworkBehaviour* behaviour = object->NetworkBehaviourAt(behaviourIndex);
    if (!behaviour) {
        context_.Drop(fromClientId, type,
                      fmt::format("{} has no network behaviour #{}", Describe(*object), behaviourIndex));
    }
    return behaviour;
}

void NetworkReplication::OnVariableDelta(std::uint64_t senderId, const VariableDeltaMessage& message) {
    NetworkBehaviour* behaviour =
        Resolve(senderId, MessageType::VariableDelta, message.objectId, message.behaviour);
    if (!behaviour) return;
    const NetworkObject& object = *behaviour->GetNetworkObject();
    if (message.variable >= behaviour->variables_.size()) {
        context_.Drop(senderId, MessageType::VariableDelta,
                      fmt::format("{} has no variable #{}", Describe(object), message.variable));
        return;
    }
    NetworkVariableBase& variable = *behaviour->variables_[message.variable];
    // Runs on both sides, and write permission is checked only on the server. It goes by the
    // connection's sender id and the owner the server has on record, not by anything in the
    // message. A client takes what the server sends without this check.
    const bool fromClient = context_.IsServer();
    if (fromClient && !variable.CanClientWrite(senderId, object.OwnerClientId())) {
        ++context_.statistics.messagesDropped;
        Log::Warning("Refused a write of variable #{} of {} from client {}: only {} may write it",
                     message.variable, Describe(object), senderId,
                     variable.Permissions().write == NetworkVariableWritePermission::Server
                         ? std::string("the server")
                         : fmt::format("its owner (client {})", object.OwnerClientId()));
        return;
    }
    try {
        variable.Read(message.data, context_.config.readLimits, true);
    } catch (const InvalidOperationError& e) {
        if (fromClient) {
            context_.Drop(
                senderId, MessageType::VariableDelta,
                fmt::format("variable #{} of {}: {}", message.variable, Describe(object), e.what()));
        } else {
            context_.Drop(senderId, MessageType::VariableDelta, e.what());
        }
        return;
    }
    // Records who wrote the value, so that FlushDirtyVariables does not send it back. It is
    // reached only after a successful read, so a rejected message leaves no such mark.
    if (fromClient) variable.MarkRelayed(senderId);
}

void NetworkReplication::NoteDirty(NetworkBehaviour& behaviour) {
    // The flag keeps a behaviour in the list once, however many of its variables change before the
    // next flush.
    if (behaviour.dirtyQueued_) return;
    behaviour.dirtyQueued_ = true;
    dirty_.emplace_back(&behaviour);
}

void NetworkReplication::FlushDirtyVariables() {
    if (dirty_.empty()) return;
    // The list is moved out first, so a behaviour noted during the flush goes into the fresh list
    // and does not disturb this loop.
    auto batch = std::move(dirty_);
    dirty_.clear();
    const bool server = context_.IsServer();
    const auto remotes = server ? connections_.RemoteIds() : std::vector<std::uint64_t>{};
    NetworkLinks& links = context_.links;
    for (const auto& ref : batch) {
        NetworkBehaviour* behaviour = ref.Get();
        if (!behaviour) continue;
        // Cleared before the variables are written, so that a change made from here on can queue
        // the behaviour again.
        behaviour->dirtyQueued_ = false;
        NetworkObject* object = behaviour->networkObject_.Get();
        for (NetworkVariableBase* variable : behaviour->variables_) {
            if (!variable->IsDirty()) continue;
            // The object may have been despawned between the change and the flush. Clearing the
            // flag keeps the old change from going out if the object is spawned again.
            if (!behaviour->attached_ || !object) {
                variable->ClearDirty();
                continue;
            }
            auto writer = BufferSerializer::Writer(32);
            try {
                // A variable that cannot be written is logged and given up for this flush, and the
                // others of the behaviour still go out.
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
            // Encoded once, outside the client loop, as every receiver gets the same bytes.
            const auto frame = EncodeFrame(delta);
            if (server) {
                for (const std::uint64_t clientId : remotes) {
                    // The client that wrote the value has it already. If client 3 wrote it and 3,
                    // 4 and 5 are connected, only 4 and 5 are considered, and each of them still
                    // needs read permission.
                    if (variable->RelayedFrom() == clientId) continue;
                    if (!variable->CanClientRead(clientId, object->OwnerClientId())) continue;
                    if (NetworkLinks::Peer* peer = links.ByClient(clientId))
                        links.Enqueue(*peer, NetworkDelivery::Reliable, frame);
                }
            } else if (NetworkLinks::Peer* serverPeer = links.Server()) {
                links.Enqueue(*serverPeer, NetworkDelivery::Reliable, frame);
            }
            // Cleared even if nobody was there to receive it. A client that joins later gets the
            // full value from its snapshot.
            variable->ClearDirty();
        }
    }
}

void NetworkReplication::Tick() {
    // Over a copy of handles: a tick may end the session, which detaches every behaviour.
    std::vector<Ref<NetworkObject>> objects;
    objects.reserve(spawned_.size());
    for (const auto& [id, ref] : spawned_) objects.push_back(ref);
    for (const auto& handle : objects) {
        NetworkObject* object = handle.Get();
        if (!object) continue;
        // The list is copied, so the loop holds even if a tick makes the object collect its
        // behaviours again.
        const auto behaviours = object->NetworkBehaviours();
        for (const auto& ref : behaviours) {
            NetworkBehaviour* behaviour = ref.Get();
            // Tested right before each call, because an earlier tick in this same pass may have
            // detached the behaviour.
            if (!behaviour || !behaviour->attached_) continue;
            try {
                behaviour->OnNetworkTick();
            } catch (const std::exception& e) {
                Log::Error("The network tick of {} failed: {}", Describe(*object), e.what());
            }
        }
    }
}

}  // namespace engine
