/*
 * Forwards requests made on a network object to the network manager of the current runtime, which
 * does the spawning, despawning, owner changes and parenting. Requests look the manager up at the
 * time of the call and log an error when there is none. The queries read the state kept in the
 * object's own fields, while CollectBehaviours fills the list that NetworkBehaviourAt indexes, so
 * an index names the same behaviour only while that list keeps its order.
 */
#include "engine/net/network_object.h"

#include "engine/log/log.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_manager.h"
#include "engine/runtime/runtime.h"

namespace engine {

NetworkManager* NetworkObject::Manager() const { return GetRuntime().Find<NetworkManager>(); }

bool NetworkObject::IsOwner() const {
    const NetworkManager* manager = Manager();
    // The owner id has a value even before a spawn (0 by default), so comparing it means something
    // only once spawned_ is set.
    return spawned_ && manager && ownerClientId_ == manager->LocalClientId();
}

bool NetworkObject::IsOwnedByServer() const { return ownerClientId_ == NetworkManager::ServerClientId; }

bool NetworkObject::IsLocalPlayer() const { return isPlayerObject_ && IsOwner(); }

const std::string& NetworkObject::TemplateName() const {
    // Once spawned, the stored name is returned even when empty; before that, an empty one falls
    // back to the prefab name.
    return spawned_ || !templateName_.empty() ? templateName_ : GetGameObject()->PrefabName();
}

void NetworkObject::Spawn(bool destroyWithScene) {
    if (NetworkManager* manager = Manager()) {
        manager->SpawnOnServer(*this, NetworkManager::ServerClientId, false, destroyWithScene);
    } else {
        Log::Error("'{}' cannot spawn: this runtime has no network manager", GetGameObject()->Name());
    }
}

void NetworkObject::SpawnWithOwnership(std::uint64_t clientId, bool destroyWithScene) {
    if (NetworkManager* manager = Manager()) {
        manager->SpawnOnServer(*this, clientId, false, destroyWithScene);
    } else {
        Log::Error("'{}' cannot spawn: this runtime has no network manager", GetGameObject()->Name());
    }
}

void NetworkObject::SpawnAsPlayerObject(std::uint64_t clientId, bool destroyWithScene) {
    if (NetworkManager* manager = Manager()) {
        manager->SpawnOnServer(*this, clientId, true, destroyWithScene);
    } else {
        Log::Error("'{}' cannot spawn: this runtime has no network manager", GetGameObject()->Name());
    }
}

void NetworkObject::Despawn(bool destroy) {
    NetworkManager* manager = Manager();
    if (!spawned_ || !manager || !manager->IsServer()) {
        Log::Error("Only the server can despawn '{}', and only while it is spawned", GetGameObject()->Name());
        return;
    }
    manager->DespawnOnServer(*this, destroy);
}

void NetworkObject::ChangeOwnership(std::uint64_t clientId) {
    if (NetworkManager* manager = Manager()) {
        manager->ChangeOwnershipOnServer(*this, clientId);
    } else {
        Log::Error("'{}' cannot change its owner: this runtime has no network manager",
                   GetGameObject()->Name());
    }
}

void NetworkObject::RemoveOwnership() { ChangeOwnership(NetworkManager::ServerClientId); }

bool NetworkObject::TrySetParent(NetworkObject* parent, bool worldPositionStays) {
    NetworkManager* manager = Manager();
    if (!manager) {
        Log::Error("'{}' cannot be parented: this runtime has no network manager", GetGameObject()->Name());
        return false;
    }
    // An object under itself would form a cycle. A null parent passes this test and asks the
    // manager to detach the object.
    if (parent == this) return false;
    return manager->SetParentOnServer(*this, parent, worldPositionStays);
}

NetworkBehaviour* NetworkObject::NetworkBehaviourAt(std::uint16_t index) const {
    // With three behaviours, indices 0 to 2 are looked up and 3 gives null.
    return index < behaviours_.size() ? behaviours_[index].Get() : nullptr;
}

void NetworkObject::OnDestroy() {
    // After a despawn that kept the game object, the manager has nothing left to be told.
    if (!spawned_) return;
    if (NetworkManager* manager = Manager()) manager->OnObjectDestroyed(*this);
}

namespace {
void Collect(GameObject* object, bool isRoot, std::vector<Ref<NetworkBehaviour>>& found) {
    // A nested network object owns the behaviours from there down. The root is exempt because it
    // carries a NetworkObject itself and would otherwise collect nothing.
    if (!isRoot && object->GetComponent<NetworkObject>()) return;
    for (const auto& component : object->Components()) {
        // A component about to go must not take up an index.
        if (component->IsPendingDestroy()) continue;
        if (auto* behaviour = dynamic_cast<NetworkBehaviour*>(component.get())) found.emplace_back(behaviour);
    }
    // Depth first, with an object's own components before its children's, so equal hierarchies
    // number their behaviours alike.
    for (Transform* child : object->GetTransform()->Children()) Collect(child->GetGameObject(), false, found);
}
}  // namespace

void NetworkObject::CollectBehaviours() {
    behaviours_.clear();
    Collect(GetGameObject(), true, behaviours_);
    // Indices are 16 bits wide: keeping 65535 entries uses 0 to 65534, and the cut falls on those
    // collected last.
    if (behaviours_.size() > 0xFFFF) {
        Log::Error("'{}' has more network behaviours than can be named; the extra ones are not networked",
                   GetGameObject()->Name());
        behaviours_.resize(0xFFFF);
    }
}

}  // namespace engine
