// The world record of a multiplayer session, read from a lobby whose data the host wrote when it
// created the lobby: the options, the relay join code, the password digest, the host's version,
// the required custom content and the players barred from the world.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/lobby_types.h"
#include "network/world/world_info.h"

namespace engine {
class Runtime;
}

namespace vexmold {

class WorldMP : public WorldInfo {
public:
    // Keys of the lobby data values.
    static constexpr const char* IS_SECURED_KEY = "secured";
    static constexpr const char* IS_PRIVATE_KEY = "private";
    static constexpr const char* VISIBILITY_KEY = "visibility";
    static constexpr const char* JOIN_CODE_KEY = "joinCode";
    static constexpr const char* VERSION_KEY = "version";
    static constexpr const char* MAP_NAME_KEY = "map";
    static constexpr const char* PASSWORD_HASH_KEY = "password";
    static constexpr const char* ENABLE_PVP_KEY = "pvp";
    static constexpr const char* ENABLE_PVE_KEY = "pve";
    static constexpr const char* SPAWN_NPC_KEY = "npc";
    static constexpr const char* ALLOW_PROFANITY_KEY = "profanity";
    static constexpr const char* MODE_KEY = "mode";
    static constexpr const char* SPAWN_POINT_KEY = "spawnPoint";
    static constexpr const char* KICKED_PLAYERS_KEY = "kicked";
    static constexpr const char* CUSTOM_MAP_KEY = "customMap";
    static constexpr const char* CUSTOM_BODY_PARTS_KEY = "customBodyParts";
    static constexpr const char* CUSTOM_PATTERNS_KEY = "customPatterns";
    static constexpr const char* CUSTOM_MAP_NAME_KEY = "customMapName";

    // A mod reference is id, MOD_SEPARATOR, version; lists are joined with LIST_SEPARATOR, and
    // an absent list reads as DEFAULT_LIST_TEXT.
    static constexpr const char* MOD_SEPARATOR = ":";
    static constexpr const char* LIST_SEPARATOR = ",";
    static constexpr const char* DEFAULT_LIST_TEXT = "";
    // The password digest of a world without a password.
    static constexpr const char* NO_PASSWORD_HASH = "";
    // The remote configuration's current version, and the version it holds until one is set.
    static constexpr const char* REMOTE_VERSION_KEY = "currentVersion";
    static constexpr const char* PLACEHOLDER_VERSION = "0.0";

    Visibility visibility = Visibility::Public;
    bool isPrivate = false;
    std::string joinCode;
    std::string lobbyId;
    std::string passwordHash;
    bool hasPassword = false;
    bool isSecured = false;
    std::string hostPlayerId;
    std::string worldName;
    std::string version;
    bool allowProfanity = false;
    bool enablePVP = false;
    std::string customMapName;
    std::vector<std::string> kickedPlayers;

    WorldMP() = default;
    // Reads the lobby's identity and data; a value of the wrong form throws LobbyValueError.
    explicit WorldMP(const engine::Lobby& lobby);

    bool IsFriendsOnly() const { return visibility == Visibility::Friends; }
    // The custom map's own name on a custom map, else the map's display name.
    std::string GetDisplayName() const override;
    // Whether this world's version is newer than the one the runtime's remote configuration names.
    bool IsAheadOfRemoteVersion(engine::Runtime& runtime) const;

    // The lobby data that describes this world, every value public.
    engine::LobbyData ToLobbyData() const;

    // The mod a reference names; empty for an empty text; LobbyValueError when malformed.
    static std::optional<RequiredModData> ParseRequiredMod(std::string_view text);
    static std::string FormatRequiredMod(const RequiredModData& mod);
    // The pieces of a list value, empty ones kept.
    static std::vector<std::string> SplitList(std::string_view text);
    static std::string JoinList(const std::vector<std::string>& items);
    // The digest published for a password; NO_PASSWORD_HASH when the password is empty.
    static std::string HashPassword(std::string_view joinCode, std::string_view hostPlayerId,
                                    std::string_view password);
};

}  // namespace vexmold
