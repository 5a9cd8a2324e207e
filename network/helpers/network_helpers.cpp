/*
 * Checks a player record against the current lobby and answers smaller questions about call
 * targets, remote id lists, connectivity and the local address. The lobby check stops at the first
 * condition that fails. Where the lobby copy at hand lacks the member or a readable value, it asks
 * for a refresh and still answers false, so a later call can succeed on newer data. The refresh
 * throttle and both installed callbacks share one state object per runtime. A runtime that is not
 * the server backs no record until a duplicate check has been installed there.
 */
#include "network/helpers/network_helpers.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "engine/net/network_manager.h"
#include "engine/runtime/runtime.h"
#include "engine/services/online_services.h"
#include "engine/system/internet_reachability.h"
#include "network/connection/lobby_player_keys.h"
#include "network/lobby/lobby_session_manager.h"

namespace vexmold {

namespace {

struct NetworkHelpersState {
    // Minus infinity lets the first refresh through whatever the clock reads, because no time is
    // below it.
    double nextRefreshTime = -std::numeric_limits<double>::infinity();
    NetworkHelpers::DuplicateIdCheck duplicateIdCheck;
    NetworkHelpers::PlayerLookup playerLookup;
};

NetworkHelpersState& State(engine::Runtime& runtime) { return runtime.Get<NetworkHelpersState>(); }

const engine::NetworkManager* Network(engine::Runtime& runtime) {
    return runtime.Find<engine::NetworkManager>();
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Null means the key is absent, which differs from a present but empty value. The pointer refers
// into the map, so it must not outlive the lobby data.
const engine::DataObject* FindValue(const engine::LobbyData& data, const char* key) {
    const auto it = data.find(key);
    return it == data.end() ? nullptr : &it->second;
}

}  // namespace

engine::ClientRpcParams NetworkHelpers::RpcParamsFor(std::span<const std::uint64_t> clientIds) {
    return engine::ClientRpcParams::To(std::vector<std::uint64_t>(clientIds.begin(), clientIds.end()));
}

engine::ClientRpcParams NetworkHelpers::RpcParamsExcept(engine::Runtime& runtime,
                                                        std::span<const std::uint64_t> clientIds) {
    std::vector<std::uint64_t> targets;
    // Without a manager the target list stays empty, and an empty list is still passed on as
    // explicit targets.
    if (const engine::NetworkManager* network = Network(runtime)) {
        for (const std::uint64_t id : network->ConnectedClientsIds()) {
            if (std::find(clientIds.begin(), clientIds.end(), id) == clientIds.end()) targets.push_back(id);
        }
    }
    return engine::ClientRpcParams::To(std::move(targets));
}

bool NetworkHelpers::IsLocalClient(engine::Runtime& runtime, std::uint64_t clientId) {
    const engine::NetworkManager* network = Network(runtime);
    return network && network->LocalClientId() == clientId;
}

bool NetworkHelpers::HasInternet(engine::Runtime& runtime) {
    return runtime.Get<engine::InternetReachability>().IsReachable();
}

bool NetworkHelpers::RemoteIdListContains(engine::Runtime& runtime, std::string_view configKey,
                                          std::string_view id) {
    // An empty id matches nothing, so a record without an id can never be found in a list.
    if (id.empty()) return false;
    const engine::IRemoteConfigService* config = runtime.Get<engine::OnlineServices>().RemoteConfig();
    if (!config) return false;
    const std::string value = config->Config().GetString(configKey, DEFAULT_ID_LIST);
    std::size_t start = 0;
    // The bound is inclusive because start equals the size after a trailing separator; substr
    // there is valid and gives an empty piece. For "a, b" the pieces are "a", an empty one at
    // index 2 and "b"; start then becomes 5, past the size of 4, and the loop ends.
    while (start <= value.size()) {
        const std::size_t end = std::min(value.find_first_of(ID_SEPARATORS, start), value.size());
        const std::string_view piece = std::string_view(value).substr(start, end - start);
        // Trim still matters after the split: vertical tab and form feed are blanks to it but not
        // separators. Only the piece is trimmed, so an id passed with blanks around it does not
        // match.
        if (!piece.empty() && Trim(piece) == id) return true;
        start = end + 1;
    }
    return false;
}

bool NetworkHelpers::IsLobbyBackedPlayer(engine::Runtime& runtime, const PlayerData& playerData) {
    if (const engine::NetworkManager* network = Network(runtime); network && network->IsServer()) return true;
    LobbySessionManager* manager = SingletonInstance<LobbySessionManager>(runtime);
    const engine::Lobby* lobby = manager ? manager->CurrentLobby() : nullptr;
    if (!lobby) return false;
    const NetworkHelpersState& state = State(runtime);
    // No installed check, an unknown answer and a duplicated id all refuse the record. None of
    // them asks for a refresh, since the answer comes from the callback and not from the lobby.
    if (!state.duplicateIdCheck) return false;
    const std::optional<bool> duplicated = state.duplicateIdCheck(playerData.playerId);
    if (!duplicated || *duplicated) return false;

    const engine::LobbyPlayer* member = lobby->FindPlayer(playerData.playerId);
    if (!member) {
        RequestThrottledRefresh(runtime, playerData);
        return false;
    }
    // Client id 0 is accepted only together with the lobby host's player id, whatever the member
    // itself published.
    if (playerData.clientId == 0 && playerData.playerId != lobby->hostId) return false;
    std::uint64_t published = 0;
    if (!TryGetPublishedClientId(*member, published)) {
        RequestThrottledRefresh(runtime, playerData);
        return false;
    }
    // A readable but different client id refuses the record without a refresh; only absent or
    // unreadable data requests one.
    if (published != playerData.clientId) return false;
    const engine::DataObject* username = FindValue(member->data, LobbyPlayerKeys::USERNAME_KEY);
    if (!username) {
        RequestThrottledRefresh(runtime, playerData);
        return false;
    }
    return username->value == playerData.username;
}

bool NetworkHelpers::TryGetPublishedClientId(const engine::LobbyPlayer& player, std::uint64_t& clientId) {
    // Failure leaves 0, which is also a valid published id, so callers must go by the returned
    // flag.
    clientId = 0;
    const engine::DataObject* value = FindValue(player.data, LobbyPlayerKeys::CLIENT_ID_KEY);
    if (!value) return false;
    try {
        clientId = LobbyValues::ParseUInt64(value->value);
        return true;
    } catch (const LobbyValueError&) {
        return false;
    }
}

void NetworkHelpers::RequestThrottledRefresh(engine::Runtime& runtime, const PlayerData& playerData) {
    // Checked before the clock, so an unverified record cannot use up the interval that a verified
    // one needs.
    if (!playerData.isVerified) return;
    LobbySessionManager* manager = SingletonInstance<LobbySessionManager>(runtime);
    if (!manager) return;
    NetworkHelpersState& state = State(runtime);
    const double now = runtime.GetTime().RealtimeSinceStartup();
    if (now < state.nextRefreshTime) return;
    // Moved forward before the request starts, so calls made while it is under way are dropped
    // too. After a refresh at 10.0, calls before 12.0 return here and one at exactly 12.0 passes.
    state.nextRefreshTime = now + THROTTLED_REFRESH_INTERVAL;
    LobbySessionCore::Observe(manager->RefreshLobbyAsync(false));
}

std::string NetworkHelpers::GetLocalIPv4Address() {
    char host[256] = {};
    // Passing one byte less than the zeroed buffer holds keeps a terminating zero even if the name
    // is cut off.
    if (gethostname(host, sizeof(host) - 1) != 0) throw std::runtime_error(NO_IPV4_ADDRESS_MESSAGE);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        throw std::runtime_error(NO_IPV4_ADDRESS_MESSAGE);
    std::string address;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || !entry->ai_addr) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof(text))) {
            address = text;
            break;
        }
    }
    // The address has been copied into a string by now, so the list can go; freeing it before the
    // check below also covers the throwing path.
    freeaddrinfo(found);
    if (address.empty()) throw std::runtime_error(NO_IPV4_ADDRESS_MESSAGE);
    return address;
}

void NetworkHelpers::SetDuplicateIdCheck(engine::Runtime& runtime, DuplicateIdCheck check) {
    State(runtime).duplicateIdCheck = std::move(check);
}

void NetworkHelpers::SetPlayerLookup(engine::Runtime& runtime, PlayerLookup lookup) {
    State(runtime).playerLookup = std::move(lookup);
}

std::optional<PlayerData> NetworkHelpers::LookupPlayer(engine::Runtime& runtime, std::uint64_t clientId) {
    const NetworkHelpersState& state = State(runtime);
    return state.playerLookup ? state.playerLookup(clientId) : std::nullopt;
}

}  // namespace vexmold
