// The session's network objects and their variables: the server spawns, despawns, hands over
// and parents objects and tells the clients; a client builds and drops its copies from what the
// server sends; both send their changed variables once per tick and apply the changes they get.
// Hooks into game code (spawn, despawn, ownership, parent) go through the event queue.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/net/connection_approval.h"
#include "engine/net/network_context.h"
#include "engine/net/network_message.h"
#include "engine/net/network_prefab_handler.h"
#include "engine/scene/object.h"

namespace engine {

class NetworkBehaviour;
class NetworkConnections;
class NetworkObject;
class NetworkSceneSync;

class NetworkReplication {
public:
    NetworkReplication(NetworkContext& context, NetworkConnections& connections, NetworkSceneSync& scenes,
                       NetworkPrefabHandler& prefabHandler);

    // Server.
    bool Spawn(NetworkObject& object, std::uint64_t ownerClientId, bool playerObject, bool destroyWithScene);
    // `destroy` tells the clients; `destroyHere` also destroys this peer's instance.
    void Despawn(NetworkObject& object, bool destroy, bool destroyHere = true);
    bool ChangeOwnership(NetworkObject& object, std::uint64_t clientId);
    bool SetParent(NetworkObject& object, NetworkObject* parent, bool worldPositionStays);
    void SpawnPlayer(std::uint64_t clientId, const ConnectionApprovalResponse& response);
    // The objects of a client that left: kept by the server or despawned.
    void ReleaseOwnedBy(std::uint64_t clientId);
    // Every spawned object, parents first, as a new client gets them.
    void SendSnapshot(NetworkLinks::Peer& peer, std::uint64_t clientId);

    // Client: what the server sent.
    void OnCreate(const CreateObjectMessage& message);
    void OnDestroy(const DestroyObjectMessage& message);
    void OnChangeOwnership(const ChangeOwnershipMessage& message);
    void OnParentSync(const ParentSyncMessage& message);
    // A change of a variable, from a client (server side) or from the server.
    void OnVariableDelta(std::uint64_t senderId, const VariableDeltaMessage& message);

    // Both.
    void OnObjectDestroyed(NetworkObject& object);
    // The session ends: every object leaves the network (template objects are destroyed).
    void DespawnAll();
    void Reset();
    void Tick();
    void NoteDirty(NetworkBehaviour& behaviour);
    void FlushDirtyVariables();

    NetworkObject* Find(std::uint64_t networkObjectId) const;
    std::vector<NetworkObject*> Spawned() const;
    // The behaviour a message names; null (and the message dropped) when there is none.
    NetworkBehaviour* Resolve(std::uint64_t fromClientId, MessageType type, std::uint64_t objectId,
                              std::uint16_t behaviourIndex);

private:
    void RegisterSpawn(NetworkObject& object, std::uint64_t networkObjectId, std::uint64_t ownerClientId,
                       bool playerObject, bool destroyWithScene);
    CreateObjectMessage BuildCreate(const NetworkObject& object, std::uint64_t forClientId) const;
    std::vector<NetworkObject*> ParentsFirst() const;
    // Runs the despawn hooks, then takes the object off the network here.
    void DespawnHere(NetworkObject& object, bool destroyInstance);
    void Detach(NetworkObject& object);
    void DestroyInstance(NetworkObject& object);
    void ApplyOwnership(NetworkObject& object, std::uint64_t clientId);
    void RaiseSpawnHooks(NetworkObject& object);
    void RaiseDespawnHooks(NetworkObject& object);
    void RaiseOwnershipHooks(NetworkObject& object, std::uint64_t previous, std::uint64_t current);
    void RaiseParentHooks(NetworkObject& object);

    NetworkContext& context_;
    NetworkConnections& connections_;
    NetworkSceneSync& scenes_;
    NetworkPrefabHandler& prefabHandler_;
    std::uint64_t nextObjectId_ = 1;
    std::map<std::uint64_t, Ref<NetworkObject>> spawned_;
    std::vector<Ref<NetworkBehaviour>> dirty_;
};

}  // namespace engine
