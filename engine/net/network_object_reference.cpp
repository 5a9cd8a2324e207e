/*
 * Turns spawned objects and behaviours into ids and back. The constructors store an id only for
 * something spawned, and TryGet looks it up among the manager's spawned objects, so it has to be
 * resolved again rather than kept as a pointer. A behaviour reference adds the index within its
 * object.
 */
#include "engine/net/network_object_reference.h"

#include "engine/net/network_behaviour.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_object.h"

namespace engine {

NetworkObjectReference::NetworkObjectReference(const NetworkObject* object)
    : networkObjectId(object && object->IsSpawned() ? object->NetworkObjectId() : 0) {}

NetworkObject* NetworkObjectReference::TryGet(const NetworkManager* manager) const {
    if (networkObjectId == 0 || !manager) return nullptr;
    return manager->FindSpawnedObject(networkObjectId);
}

NetworkObject* NetworkObjectReference::TryGet() const { return TryGet(NetworkManager::Singleton()); }

NetworkBehaviourReference::NetworkBehaviourReference(const NetworkBehaviour* behaviour) {
    // Otherwise both fields keep their defaults, and the reference counts as empty.
    if (behaviour && behaviour->IsSpawned()) {
        object = NetworkObjectReference(behaviour->GetNetworkObject());
        behaviourId = behaviour->NetworkBehaviourId();
    }
}

NetworkBehaviour* NetworkBehaviourReference::TryGet(const NetworkManager* manager) const {
    NetworkObject* found = object.TryGet(manager);
    return found ? found->NetworkBehaviourAt(behaviourId) : nullptr;
}

NetworkBehaviour* NetworkBehaviourReference::TryGet() const { return TryGet(NetworkManager::Singleton()); }

}  // namespace engine
