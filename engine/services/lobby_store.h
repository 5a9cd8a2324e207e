// The lobby service's rules, as plain synchronous calls made on behalf of a player: membership,
// host rights, member-only data, versions, expiry without heartbeats, per-player rate limits on
// reads and reconnects, and event subscriptions. Refusals throw ServiceError (lobby reasons).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/services/lobby_types.h"
#include "engine/services/service_clock.h"

namespace engine {

struct LobbyLimits {
    double expirySeconds = 30.0;      // a lobby without heartbeats for this long is deleted
    double readInterval = 1.0;        // per player, between accepted reads
    double reconnectInterval = 1.0;   // per player, between accepted reconnects
    int maxPlayersLimit = 100;        // the largest player limit a lobby may have
    std::size_t maxNameLength = 128;  // bytes
    std::size_t maxKeyLength = 128;   // bytes of a data key
    std::size_t maxValueLength = 4096;  // bytes of a data value
};

class LobbyStore {
public:
    using SubscriptionId = std::uint64_t;

    explicit LobbyStore(ServiceClock& clock, LobbyLimits limits = {});
    ~LobbyStore();
    LobbyStore(const LobbyStore&) = delete;
    LobbyStore& operator=(const LobbyStore&) = delete;

    const LobbyLimits& Limits() const { return limits_; }
    void SetLimits(LobbyLimits limits) { limits_ = limits; }

    // Calls of a player. Each answer is the lobby as that player may see it.
    Lobby Create(const std::string& playerId, const std::string& name, int maxPlayers, const CreateLobbyOptions& options);
    Lobby JoinById(const std::string& playerId, const std::string& lobbyId, const JoinLobbyOptions& options);
    Lobby JoinByCode(const std::string& playerId, const std::string& lobbyCode, const JoinLobbyOptions& options);
    LobbyQueryResult Query(const std::string& playerId, const QueryLobbiesOptions& options) const;
    Lobby Get(const std::string& playerId, const std::string& lobbyId);
    Lobby Reconnect(const std::string& playerId, const std::string& lobbyId);
    Lobby Update(const std::string& playerId, const std::string& lobbyId, const UpdateLobbyOptions& options);
    Lobby UpdatePlayer(const std::string& playerId, const std::string& lobbyId, const std::string& targetPlayerId,
                       const UpdatePlayerOptions& options);
    void RemovePlayer(const std::string& playerId, const std::string& lobbyId, const std::string& targetPlayerId);
    void Delete(const std::string& playerId, const std::string& lobbyId);
    void Heartbeat(const std::string& playerId, const std::string& lobbyId);

    // Event subscriptions of a member. State reports (subscribing, subscribed) reach the sink
    // before the call returns.
    SubscriptionId Subscribe(const std::string& playerId, const std::string& lobbyId, LobbyEventSink sink);
    void SubscribeAgain(SubscriptionId id);
    // A second unsubscribe fails with AlreadyUnsubscribed.
    void Unsubscribe(SubscriptionId id);
    // The handle is gone (its client shut down): later calls on it fail with a disposed error.
    void DisposeSubscription(SubscriptionId id);
    bool IsSubscribed(SubscriptionId id) const;

    // Test controls: events as the service would send them, without any change to the lobby.
    void FireChanged(const std::string& lobbyId, LobbyChanges changes = {});
    void FireKicked(const std::string& lobbyId, const std::string& playerId);
    // Reports a state to the player's subscriptions of the lobby; unsubscribed and error end them.
    void FireConnectionState(const std::string& lobbyId, const std::string& playerId, LobbyConnectionState state);
    // Disposes the player's subscriptions of the lobby, as if their handles had gone away.
    void DisposeSubscriptions(const std::string& lobbyId, const std::string& playerId);

    // Inspection for tests and tools: the full record, or null.
    const Lobby* Find(std::string_view lobbyId) const;
    std::size_t LobbyCount() const { return lobbies_.size(); }
    // Deletes lobbies whose last heartbeat is expirySeconds or more ago (also run on each clock advance).
    void ExpireLobbies();

private:
    struct Entry {
        Lobby lobby;
        double lastHeartbeat = 0.0;
        std::uint64_t sequence = 0;
    };
    struct Subscription {
        std::string playerId;
        std::string lobbyId;
        LobbyEventSink sink;
        bool active = false;
        bool disposed = false;
    };

    Entry& Require(const std::string& lobbyId);
    const Entry& Require(const std::string& lobbyId) const;
    Subscription& RequireSubscription(SubscriptionId id);
    void CheckRate(std::map<std::string, double>& last, double interval, const std::string& playerId,
                   const char* what);
    void CheckPlayerOptions(const LobbyPlayerOptions& options) const;
    void CheckData(const LobbyData& data) const;
    void CheckChanges(const LobbyDataChanges& changes) const;
    void CheckValue(const std::string& key, const DataObject& value) const;
    Lobby AddMember(Entry& entry, const std::string& playerId, const LobbyPlayerOptions& options);
    void Touch(Entry& entry, LobbyChanges& changes);
    void Notify(const std::string& lobbyId, const LobbyChanges& changes, std::string_view exceptPlayer = {});
    void EndSubscriptions(const std::string& lobbyId, std::string_view playerId, bool kicked);
    void DeleteEntry(const std::string& lobbyId);
    Lobby ViewFor(const Lobby& lobby, std::string_view viewer) const;

    ServiceClock& clock_;
    LobbyLimits limits_;
    ServiceClock::ListenerId clockListener_ = 0;
    std::unordered_map<std::string, Entry> lobbies_;
    std::uint64_t nextSequence_ = 0;
    std::map<SubscriptionId, Subscription> subscriptions_;
    SubscriptionId nextSubscription_ = 0;
    std::map<std::string, double> lastRead_;
    std::map<std::string, double> lastReconnect_;
};

}  // namespace engine
