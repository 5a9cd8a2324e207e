/*
 * Finds a player by linear scan; the pointer it returns lasts only until `players` changes.
 */
#include "engine/services/lobby_types.h"

namespace engine {

const LobbyPlayer* Lobby::FindPlayer(std::string_view playerId) const {
    for (const auto& player : players) {
        if (player.id == playerId) return &player;
    }
    return nullptr;
}

}  // namespace engine
