// Lobby data is written by other players: arbitrary texts go to the world record's readers (every
// value of a lobby, and the mod reference parser). A value may be refused with a conversion
// error; anything else must not happen, and whatever reads must read back the same once written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"
#include "network/helpers/lobby_values.h"
#include "network/helpers/network_helpers.h"
#include "network/world/world_mp.h"

namespace {

using vexmold::WorldMP;

// Input: texts separated by 0x1e, given to the keys in this order.
const char* const kKeys[] = {
    WorldMP::IS_SECURED_KEY,        WorldMP::IS_PRIVATE_KEY,      WorldMP::VISIBILITY_KEY,
    WorldMP::JOIN_CODE_KEY,         WorldMP::VERSION_KEY,         WorldMP::MAP_NAME_KEY,
    WorldMP::PASSWORD_HASH_KEY,     WorldMP::ENABLE_PVP_KEY,      WorldMP::ENABLE_PVE_KEY,
    WorldMP::SPAWN_NPC_KEY,         WorldMP::ALLOW_PROFANITY_KEY, WorldMP::MODE_KEY,
    WorldMP::SPAWN_POINT_KEY,       WorldMP::KICKED_PLAYERS_KEY,  WorldMP::CUSTOM_MAP_KEY,
    WorldMP::CUSTOM_BODY_PARTS_KEY, WorldMP::CUSTOM_PATTERNS_KEY, WorldMP::CUSTOM_MAP_NAME_KEY,
};

bool SameWorld(const WorldMP& a, const WorldMP& b) {
    return a.mode == b.mode && a.enablePVE == b.enablePVE && a.spawnNPC == b.spawnNPC &&
           a.mapName == b.mapName && a.spawnPoint == b.spawnPoint && a.customMap == b.customMap &&
           a.customBodyParts == b.customBodyParts && a.customPatterns == b.customPatterns &&
           a.visibility == b.visibility && a.isPrivate == b.isPrivate && a.joinCode == b.joinCode &&
           a.passwordHash == b.passwordHash && a.hasPassword == b.hasPassword && a.isSecured == b.isSecured &&
           a.version == b.version && a.allowProfanity == b.allowProfanity && a.enablePVP == b.enablePVP &&
           a.customMapName == b.customMapName && a.kickedPlayers == b.kickedPlayers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    try {
        const auto mod = WorldMP::ParseRequiredMod(input);
        if (mod && WorldMP::ParseRequiredMod(WorldMP::FormatRequiredMod(*mod)) != mod) __builtin_trap();
    } catch (const vexmold::LobbyValueError&) {
    }

    engine::Lobby lobby;
    lobby.id = "fuzz";
    std::size_t key = 0;
    std::size_t start = 0;
    while (key < std::size(kKeys) && start <= input.size()) {
        const std::size_t end = std::min(input.find('\x1e', start), input.size());
        const std::string_view piece = input.substr(start, end - start);
        // An empty piece leaves the key absent, so absent and present values both get tried.
        if (!piece.empty()) lobby.data[kKeys[key]] = engine::DataObject{std::string(piece)};
        ++key;
        start = end + 1;
    }

    WorldMP world;
    try {
        world = WorldMP(lobby);
    } catch (const vexmold::LobbyValueError&) {
        return 0;
    }
    engine::Lobby written = lobby;
    written.data = world.ToLobbyData();
    try {
        if (!SameWorld(world, WorldMP(written))) __builtin_trap();
    } catch (const vexmold::LobbyValueError&) {
        __builtin_trap();  // what the record wrote it must read
    }
    return 0;
}
