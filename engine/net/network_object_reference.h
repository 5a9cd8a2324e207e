// References to a spawned network object, or to one network behaviour on it, that can be sent in
// remote calls and held in network variables: they travel as ids and resolve on each peer.
#pragma once

#include <cstdint>

#include "engine/net/buffer_serializer.h"

namespace engine {

class NetworkBehaviour;
class NetworkManager;
class NetworkObject;

struct NetworkObjectReference {
    std::uint64_t networkObjectId = 0;  // 0: none

    NetworkObjectReference() = default;
    // An unspawned or absent object gives an empty reference.
    explicit NetworkObjectReference(const NetworkObject* object);

    bool IsEmpty() const { return networkObjectId == 0; }
    // The object as `manager` (this peer's) knows it, or null; null without a manager.
    NetworkObject* TryGet(const NetworkManager* manager) const;
    // The same through the current runtime's manager: a shorthand for tests and entry points.
    NetworkObject* TryGet() const;

    void NetworkSerialize(BufferSerializer& s) { s.SerializeValue(networkObjectId); }
    friend bool operator==(const NetworkObjectReference&, const NetworkObjectReference&) = default;
};

struct NetworkBehaviourReference {
    NetworkObjectReference object;
    std::uint16_t behaviourId = 0;

    NetworkBehaviourReference() = default;
    explicit NetworkBehaviourReference(const NetworkBehaviour* behaviour);

    bool IsEmpty() const { return object.IsEmpty(); }
    NetworkBehaviour* TryGet(const NetworkManager* manager) const;
    NetworkBehaviour* TryGet() const;  // the current runtime's: tests and entry points
    // The behaviour as a T, or null when it is not one.
    template <class T>
    T* TryGet(const NetworkManager* manager) const {
        return dynamic_cast<T*>(TryGet(manager));
    }

    void NetworkSerialize(BufferSerializer& s) {
        object.NetworkSerialize(s);
        s.SerializeValue(behaviourId);
    }
    friend bool operator==(const NetworkBehaviourReference&, const NetworkBehaviourReference&) = default;
};

}  // namespace engine
