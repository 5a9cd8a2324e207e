// The component that makes a game object exist on every peer: the server spawns it (from a
// registered network template, or as an object of a registered scene), every client builds or
// finds its copy, and the network object id names it from then on. It carries the owner, the
// player-object mark and the network parent; its network behaviours are those on its object and
// children up to the next network object below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

class NetworkBehaviour;
class NetworkManager;

class NetworkObject final : public Behaviour {
public:
    std::uint64_t NetworkObjectId() const { return networkObjectId_; }
    std::uint64_t OwnerClientId() const { return ownerClientId_; }
    bool IsSpawned() const { return spawned_; }
    bool IsOwner() const;
    bool IsOwnedByServer() const;
    bool IsPlayerObject() const { return isPlayerObject_; }
    // The player object of this peer's own client.
    bool IsLocalPlayer() const;
    bool IsSceneObject() const { return isSceneObject_; }
    bool DestroyWithScene() const { return destroyWithScene_; }
    // When its owner leaves, the server keeps the object (and takes it over) instead of destroying it.
    bool DontDestroyWithOwner() const { return dontDestroyWithOwner_; }
    void SetDontDestroyWithOwner(bool keep) { dontDestroyWithOwner_ = keep; }
    // The network template it was made from (empty for scene objects and plain objects).
    const std::string& TemplateName() const;

    // Server only; each logs an error and does nothing elsewhere or when it does not apply.
    // Objects not destroyed with the scene are kept across scene loads.
    void Spawn(bool destroyWithScene = false);
    void SpawnWithOwnership(std::uint64_t clientId, bool destroyWithScene = false);
    void SpawnAsPlayerObject(std::uint64_t clientId, bool destroyWithScene = false);
    // Takes the object off the network; with `destroy` its game object goes too. Clients always
    // drop their copy of a template object, and drop a scene object's only with `destroy`.
    void Despawn(bool destroy = true);
    void ChangeOwnership(std::uint64_t clientId);
    void RemoveOwnership();
    // Parents the object under another spawned network object (null: none), on every peer.
    bool TrySetParent(NetworkObject* parent, bool worldPositionStays = true);
    bool TryRemoveParent(bool worldPositionStays = true) { return TrySetParent(nullptr, worldPositionStays); }
    NetworkObject* ParentNetworkObject() const { return parent_.Get(); }

    // The object's network behaviours in order (fixed when it spawns).
    const std::vector<Ref<NetworkBehaviour>>& NetworkBehaviours() const { return behaviours_; }
    NetworkBehaviour* NetworkBehaviourAt(std::uint16_t index) const;

protected:
    void OnDestroy() override;

private:
    friend class NetworkManager;
    friend class NetworkBehaviour;
    friend class NetworkReplication;
    friend class NetworkSceneSync;

    NetworkManager* Manager() const;
    // Lists the behaviours that belong to this object.
    void CollectBehaviours();

    std::uint64_t networkObjectId_ = 0;
    std::uint64_t ownerClientId_ = 0;
    bool spawned_ = false;
    bool despawning_ = false;
    bool isPlayerObject_ = false;
    bool isSceneObject_ = false;
    bool hasSceneKey_ = false;
    bool destroyWithScene_ = false;
    bool dontDestroyWithOwner_ = false;
    std::string sceneName_;
    std::uint32_t sceneIndex_ = 0;
    std::string templateName_;
    std::uint32_t templateId_ = 0;
    Ref<NetworkObject> parent_;
    std::vector<Ref<NetworkBehaviour>> behaviours_;
};

}  // namespace engine
