/*
 * Translates a multiplayer world to and from the text values stored in a lobby. ToLobbyData writes
 * the values and the constructor reads them back through the same keys, so a field added to one
 * side needs its counterpart on the other. The lobby id, host id and world name come from the
 * lobby itself and are not written as data. Mods and lists pass through paired helpers:
 * FormatRequiredMod with ParseRequiredMod, JoinList with SplitList.
 */
#include "network/world/world_mp.h"

#include "core/cipher/string_hasher.h"
#include "core/text/text_utility.h"
#include "engine/runtime/runtime.h"
#include "engine/services/online_services.h"
#include "network/helpers/lobby_values.h"
#include "network/helpers/network_helpers.h"

namespace vexmold {

namespace {

// Empty pieces are dropped, so "1:2,,3:4" yields two mods. A malformed piece throws out of the
// whole read, so a partial list is never returned.
std::vector<RequiredModData> ReadModList(const engine::Lobby& lobby, const char* key) {
    std::vector<RequiredModData> mods;
    const std::string value =
        NetworkHelpers::GetLobbyValue<std::string>(lobby, key, WorldMP::DEFAULT_LIST_TEXT);
    for (const std::string& piece : WorldMP::SplitList(value)) {
        if (piece.empty()) continue;
        if (auto mod = WorldMP::ParseRequiredMod(piece)) mods.push_back(*mod);
    }
    return mods;
}

std::string WriteModList(const std::vector<RequiredModData>& mods) {
    std::vector<std::string> pieces;
    pieces.reserve(mods.size());
    for (const RequiredModData& mod : mods) pieces.push_back(WorldMP::FormatRequiredMod(mod));
    return WorldMP::JoinList(pieces);
}

}  // namespace

WorldMP::WorldMP(const engine::Lobby& lobby) {
    using H = NetworkHelpers;
    lobbyId = lobby.id;
    hostPlayerId = lobby.hostId;
    worldName = lobby.name;
    isSecured = H::GetLobbyValue(lobby, IS_SECURED_KEY, false);
    isPrivate = H::GetLobbyValue(lobby, IS_PRIVATE_KEY, false);
    visibility = static_cast<Visibility>(H::GetLobbyValue<std::int32_t>(lobby, VISIBILITY_KEY, 0));
    joinCode = H::GetLobbyValue<std::string>(lobby, JOIN_CODE_KEY, "");
    version = H::GetLobbyValue<std::string>(lobby, VERSION_KEY, "");
    mapName = H::GetLobbyValue<std::string>(lobby, MAP_NAME_KEY, "");
    passwordHash = H::GetLobbyValue<std::string>(lobby, PASSWORD_HASH_KEY, "");
    enablePVP = H::GetLobbyValue(lobby, ENABLE_PVP_KEY, false);
    enablePVE = H::GetLobbyValue(lobby, ENABLE_PVE_KEY, false);
    spawnNPC = H::GetLobbyValue(lobby, SPAWN_NPC_KEY, false);
    allowProfanity = H::GetLobbyValue(lobby, ALLOW_PROFANITY_KEY, false);
    mode = static_cast<Mode>(H::GetLobbyValue<std::int32_t>(lobby, MODE_KEY, 0));
    spawnPoint = H::GetLobbyValue<std::int32_t>(lobby, SPAWN_POINT_KEY, 0);
    customMapName = H::GetLobbyValue<std::string>(lobby, CUSTOM_MAP_NAME_KEY, "");

    // Derived while reading, not stored under a key; setting passwordHash on a world built by hand
    // does not update it.
    hasPassword = !passwordHash.empty();
    customMap = ParseRequiredMod(H::GetLobbyValue<std::string>(lobby, CUSTOM_MAP_KEY, ""));
    customBodyParts = ReadModList(lobby, CUSTOM_BODY_PARTS_KEY);
    customPatterns = ReadModList(lobby, CUSTOM_PATTERNS_KEY);
    // Unlike the mod lists, this one keeps empty pieces, so an empty text becomes one empty entry.
    kickedPlayers = SplitList(H::GetLobbyValue<std::string>(lobby, KICKED_PLAYERS_KEY, DEFAULT_LIST_TEXT));
}

std::string WorldMP::GetDisplayName() const {
    return IsCustomMap() ? customMapName : WorldInfo::GetDisplayName();
}

bool WorldMP::IsAheadOfRemoteVersion(engine::Runtime& runtime) const {
    std::string remote;
    // RemoteConfig can be null; the remote version then stays empty and the answer is false.
    if (auto* config = runtime.Get<engine::OnlineServices>().RemoteConfig()) {
        remote = config->Config().GetString(REMOTE_VERSION_KEY, "");
    }
    if (remote.empty()) return false;
    const Version latest = TextUtility::ParseVersion(remote);
    // Checked before comparing, since nearly every real version would count as ahead of the
    // placeholder.
    if (latest == TextUtility::ParseVersion(PLACEHOLDER_VERSION)) return false;
    return TextUtility::ParseVersion(version) > latest;
}

// Writes every key even when its value is empty, so a reader sees what the host stored and not its
// own defaults.
engine::LobbyData WorldMP::ToLobbyData() const {
    const auto text = [](std::string value) {
        return engine::DataObject{std::move(value), engine::DataVisibility::Public};
    };
    const auto flag = [&](bool value) { return text(LobbyValues::FormatBool(value)); };
    const auto number = [&](std::int32_t value) { return text(std::to_string(value)); };
    engine::LobbyData data;
    data[IS_SECURED_KEY] = flag(isSecured);
    data[IS_PRIVATE_KEY] = flag(isPrivate);
    data[VISIBILITY_KEY] = number(static_cast<std::int32_t>(visibility));
    data[JOIN_CODE_KEY] = text(joinCode);
    data[VERSION_KEY] = text(version);
    data[MAP_NAME_KEY] = text(mapName);
    data[PASSWORD_HASH_KEY] = text(passwordHash);
    data[ENABLE_PVP_KEY] = flag(enablePVP);
    data[ENABLE_PVE_KEY] = flag(enablePVE);
    data[SPAWN_NPC_KEY] = flag(spawnNPC);
    data[ALLOW_PROFANITY_KEY] = flag(allowProfanity);
    data[MODE_KEY] = number(static_cast<std::int32_t>(mode));
    data[SPAWN_POINT_KEY] = number(spawnPoint);
    data[KICKED_PLAYERS_KEY] = text(JoinList(kickedPlayers));
    // A missing custom map is written as empty text, which ParseRequiredMod turns back into
    // nullopt.
    data[CUSTOM_MAP_KEY] = text(customMap ? FormatRequiredMod(*customMap) : std::string());
    data[CUSTOM_BODY_PARTS_KEY] = text(WriteModList(customBodyParts));
    data[CUSTOM_PATTERNS_KEY] = text(WriteModList(customPatterns));
    data[CUSTOM_MAP_NAME_KEY] = text(customMapName);
    return data;
}

// "11:2" splits at index 2 into id 11 and version 2. "1:2:3" is rejected by the second separator
// search, and "12:" by ParseUInt32, which gets an empty version.
std::optional<RequiredModData> WorldMP::ParseRequiredMod(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::string_view separator = MOD_SEPARATOR;
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) throw LobbyValueError("a mod reference has no version");
    const std::string_view version = text.substr(at + separator.size());
    if (version.find(separator) != std::string_view::npos)
        throw LobbyValueError("a mod reference has extra parts");
    return RequiredModData(LobbyValues::ParseUInt64(text.substr(0, at)), LobbyValues::ParseUInt32(version));
}

std::string WorldMP::FormatRequiredMod(const RequiredModData& mod) {
    return std::to_string(mod.id) + MOD_SEPARATOR + std::to_string(mod.version);
}

// Returns one piece more than there are separators, so the result is never empty: "a,,b" gives
// "a", "", "b".
std::vector<std::string> WorldMP::SplitList(std::string_view text) {
    const std::string_view separator = LIST_SEPARATOR;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        // After a trailing separator start equals the text length, which find and substr both
        // accept; the last piece is then empty.
        start = at + separator.size();
    }
}

// Items must not contain LIST_SEPARATOR, as nothing is escaped and SplitList would cut them apart.
// An empty list and a list of one empty item give the same text.
std::string WorldMP::JoinList(const std::vector<std::string>& items) {
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) joined += LIST_SEPARATOR;
        joined += items[i];
    }
    return joined;
}

// The digest covers the three texts in this order, so a peer must pass the same join code and host
// id to get the same result. An empty password returns before anything is hashed.
std::string WorldMP::HashPassword(std::string_view joinCode, std::string_view hostPlayerId,
                                  std::string_view password) {
    if (password.empty()) return NO_PASSWORD_HASH;
    std::string input;
    input.reserve(joinCode.size() + hostPlayerId.size() + password.size());
    input.append(joinCode).append(hostPlayerId).append(password);
    return StringHasher::Hash(HashAlgorithm::Sha256, input);
}

}  // namespace vexmold
