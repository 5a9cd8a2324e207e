// The records of the lobby service: lobbies with their players and data, the options of its
// calls, and the events a subscription delivers.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Who may read a data value: anyone who can see the lobby, or its members only.
enum class DataVisibility { Public, Member };

struct DataObject {
    std::string value;
    DataVisibility visibility = DataVisibility::Public;
    bool operator==(const DataObject&) const = default;
};

using LobbyData = std::map<std::string, DataObject>;
// Changes to a data map: a value sets the key, an empty optional removes it.
using LobbyDataChanges = std::map<std::string, std::optional<DataObject>>;

struct LobbyPlayer {
    std::string id;
    LobbyData data;
    std::string connectionInfo;  // members only
    std::string allocationId;    // members only
    double joined = 0.0;
    double lastUpdated = 0.0;
    bool operator==(const LobbyPlayer&) const = default;
};

struct Lobby {
    std::string id;
    std::string lobbyCode;  // members only
    std::string name;
    std::string hostId;
    int maxPlayers = 0;
    bool isPrivate = false;
    LobbyData data;
    std::vector<LobbyPlayer> players;
    int version = 0;  // grows with every change
    double created = 0.0;
    double lastUpdated = 0.0;

    int AvailableSlots() const { return maxPlayers - static_cast<int>(players.size()); }
    const LobbyPlayer* FindPlayer(std::string_view playerId) const;
    bool HasPlayer(std::string_view playerId) const { return FindPlayer(playerId) != nullptr; }
    bool operator==(const Lobby&) const = default;
};

// The caller's own entry when creating or joining a lobby.
struct LobbyPlayerOptions {
    LobbyData data;
    std::string connectionInfo;
    std::string allocationId;
};

struct CreateLobbyOptions {
    bool isPrivate = false;  // private lobbies are not listed and are joined by code only
    LobbyPlayerOptions player;
    LobbyData data;
};

struct JoinLobbyOptions {
    LobbyPlayerOptions player;
};

struct UpdateLobbyOptions {
    std::optional<std::string> name;
    std::optional<int> maxPlayers;
    std::optional<bool> isPrivate;
    std::optional<std::string> hostId;  // hands the lobby to another member
    LobbyDataChanges data;
};

struct UpdatePlayerOptions {
    LobbyDataChanges data;
    std::optional<std::string> connectionInfo;
    std::optional<std::string> allocationId;
};

enum class LobbyField { Name, AvailableSlots, MaxPlayers, PlayerCount, Created, LastUpdated, Data };
enum class FilterOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Contains };

// A condition on a field; `key` names the public data value for LobbyField::Data. Numeric fields
// compare as numbers; names and data compare as text, or as numbers when both sides are numbers.
struct LobbyFilter {
    LobbyField field = LobbyField::AvailableSlots;
    FilterOp op = FilterOp::Greater;
    std::string value;
    std::string key;
};

struct LobbyOrder {
    LobbyField field = LobbyField::Created;
    bool descending = false;
    std::string key;
};

struct QueryLobbiesOptions {
    static constexpr int kMaxCount = 100;
    int count = 10;  // 1..kMaxCount
    int skip = 0;
    std::vector<LobbyFilter> filters;
    std::vector<LobbyOrder> order;  // newest first when empty
};

struct LobbyQueryResult {
    std::vector<Lobby> results;
};

// Connection states of an event subscription, numbered as the service reports them.
enum class LobbyConnectionState : int { None = 0, Unsubscribed = 1, Subscribing = 2, Subscribed = 3, Unsynced = 4, Error = 5 };

// What changed in one lobby event.
struct LobbyChanges {
    bool lobbyDeleted = false;
    int version = 0;
    bool propertiesChanged = false;  // name, player limit, privacy
    bool dataChanged = false;
    bool hostChanged = false;
    std::vector<std::string> playersJoined;
    std::vector<std::string> playersLeft;
    std::vector<std::string> playerDataChanged;
};

// Where a subscription's events go.
struct LobbyEventSink {
    std::function<void(const LobbyChanges&)> changed;
    std::function<void()> kicked;
    std::function<void(LobbyConnectionState)> stateChanged;
};

}  // namespace engine
