// Who caused a creature's damage: the inflicting network object, its owner and whether it is a
// player's creature. All zero (none) means no one caused it.
#pragma once

#include <cstdint>

#include "engine/net/buffer_serializer.h"
#include "engine/net/network_object_reference.h"

namespace engine {
class NetworkObject;
}

namespace vexmold {

struct Inflicter {
    engine::NetworkObjectReference NetworkObjectRef;
    std::uint64_t ClientId = 0;
    bool IsPlayer = false;

    static Inflicter None() { return {}; }
    bool IsNone() const { return NetworkObjectRef.IsEmpty() && ClientId == 0 && !IsPlayer; }
    // The inflicter a creature produces for itself: its object, its owner, whether it is a player's.
    static Inflicter Of(const engine::NetworkObject* creature);

    void NetworkSerialize(engine::BufferSerializer& s) {
        NetworkObjectRef.NetworkSerialize(s);
        s.SerializeValue(ClientId);
        s.SerializeValue(IsPlayer);
    }
    friend bool operator==(const Inflicter&, const Inflicter&) = default;
};

}  // namespace vexmold
