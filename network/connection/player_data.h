// One admitted connection as every peer knows it: its network client id, the player's id, user
// name, level and name colour, and whether its lobby entry proved the identity.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/color.h"
#include "engine/net/buffer_serializer.h"

namespace vexmold {

struct PlayerData {
    std::uint64_t clientId = 0;  // 0 is the host's own client
    std::string playerId;
    std::string username;
    std::int32_t level = 0;
    engine::Color colour{};
    bool isVerified = false;

    // The same connection: present, with equal client ids and player ids.
    bool Equals(const PlayerData* other) const {
        return other && other->clientId == clientId && other->playerId == playerId;
    }

    void NetworkSerialize(engine::BufferSerializer& serializer) {
        serializer.SerializeValue(clientId);
        serializer.SerializeValue(playerId);
        serializer.SerializeValue(username);
        serializer.SerializeValue(level);
        serializer.SerializeValue(colour);
        serializer.SerializeValue(isVerified);
    }
};

}  // namespace vexmold
