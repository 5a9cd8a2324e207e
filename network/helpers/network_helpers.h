// Small operations shared by the multiplayer components: the targets of client calls, whether a
// network player really is the lobby member it claims to be, the remotely configured blocked and
// administrator lists, typed lobby data values, and a few platform questions. Their state (the
// refresh throttle, the checks the players manager installs) lives per runtime; each question
// names the runtime it is about.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/event/event.h"
#include "engine/log/log.h"
#include "engine/net/remote_call.h"
#include "engine/services/lobby_types.h"
#include "engine/services/service_error.h"
#include "network/connection/player_data.h"
#include "network/helpers/lobby_values.h"

namespace engine {
class Runtime;
}

namespace vexmold {

class NetworkHelpers {
public:
    NetworkHelpers() = delete;

    // What separates the ids of a remote id list.
    static constexpr std::string_view ID_SEPARATORS = ",; \t\n\r";
    static constexpr const char* BLOCKED_PLAYERS_KEY = "blockedPlayerIds";
    static constexpr const char* ADMIN_PLAYERS_KEY = "adminPlayerIds";
    static constexpr const char* DEFAULT_ID_LIST = "";
    static constexpr double THROTTLED_REFRESH_INTERVAL = 2.0;
    static constexpr const char* NO_IPV4_ADDRESS_MESSAGE =
        "No network adapter of this machine has an IPv4 address";

    static engine::ClientRpcParams RpcParamsFor(std::span<const std::uint64_t> clientIds);
    // Every connected client except these (none without a network manager).
    static engine::ClientRpcParams RpcParamsExcept(engine::Runtime& runtime,
                                                   std::span<const std::uint64_t> clientIds);
    static bool IsLocalClient(engine::Runtime& runtime, std::uint64_t clientId);
    static bool HasInternet(engine::Runtime& runtime);

    // Calls each handler in order; an error of one is logged and the next still runs.
    template <class... Params, class... Args>
    static void InvokeEach(engine::Event<Params...>* action, Args&&... args) {
        if (!action) return;
        action->InvokeEach(
            [](const std::exception_ptr& error) {
                engine::Log::Error("An event handler failed: {}", engine::ErrorMessage(error));
            },
            std::forward<Args>(args)...);
    }

    // Whether the remote configuration's id list under `configKey` holds `id`.
    static bool RemoteIdListContains(engine::Runtime& runtime, std::string_view configKey,
                                     std::string_view id);
    static bool IsInRemoteListB(engine::Runtime& runtime, std::string_view playerId) {
        return RemoteIdListContains(runtime, BLOCKED_PLAYERS_KEY, playerId);
    }
    static bool IsRemoteAdmin(engine::Runtime& runtime, std::string_view playerId) {
        return RemoteIdListContains(runtime, ADMIN_PLAYERS_KEY, playerId);
    }

    static bool IsVerifiedIdentity(const PlayerData* playerData) {
        return playerData && playerData->isVerified && !playerData->playerId.empty();
    }
    static bool IsVerifiedLobbyPlayer(engine::Runtime& runtime, const PlayerData* playerData) {
        return IsVerifiedIdentity(playerData) && IsLobbyBackedPlayer(runtime, *playerData);
    }
    static bool IsVerifiedAdmin(engine::Runtime& runtime, const PlayerData& playerData) {
        return IsVerifiedLobbyPlayer(runtime, &playerData) && IsRemoteAdmin(runtime, playerData.playerId);
    }
    // Whether the current lobby backs what the record claims: the same player id, the client id
    // it published and the same user name. On the server every record is backed.
    static bool IsLobbyBackedPlayer(engine::Runtime& runtime, const PlayerData& playerData);
    static bool TryGetPublishedClientId(const engine::LobbyPlayer& player, std::uint64_t& clientId);
    // A non-forced lobby refresh, at most one per 2 s, for a verified record.
    static void RequestThrottledRefresh(engine::Runtime& runtime, const PlayerData& playerData);

    // The lobby's value under `key` as T (bool, int32 or text), or `defaultValue` when absent;
    // a value that does not convert throws LobbyValueError.
    template <class T>
    static T GetLobbyValue(const engine::Lobby& lobby, std::string_view key, const T& defaultValue) {
        static_assert(
            std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::string>,
            "lobby values are booleans, 32-bit integers or texts");
        const auto it = lobby.data.find(std::string(key));
        if (it == lobby.data.end()) return defaultValue;
        if constexpr (std::is_same_v<T, bool>) {
            return LobbyValues::ParseBool(it->second.value);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return LobbyValues::ParseInt32(it->second.value);
        } else {
            return it->second.value;
        }
    }

    // The first IPv4 address of the local host name; throws when there is none.
    static std::string GetLocalIPv4Address();

    // Installed by the network players manager: whether an id is held by more than one connected
    // record (empty: not yet known), and the record of a client.
    using DuplicateIdCheck = std::function<std::optional<bool>(const std::string& playerId)>;
    using PlayerLookup = std::function<std::optional<PlayerData>(std::uint64_t clientId)>;
    static void SetDuplicateIdCheck(engine::Runtime& runtime, DuplicateIdCheck check);
    static void SetPlayerLookup(engine::Runtime& runtime, PlayerLookup lookup);
    static std::optional<PlayerData> LookupPlayer(engine::Runtime& runtime, std::uint64_t clientId);
};

}  // namespace vexmold
