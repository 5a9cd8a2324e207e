// The lobby service as the game sees it. Every call is a Task that completes on the main thread
// or faults with a lobby ServiceError (see LobbyReason). Event subscriptions deliver to a shared
// callback set; the handle they give can subscribe again and unsubscribe.
#pragma once

#include <memory>
#include <string>

#include "engine/event/event.h"
#include "engine/routine/task.h"
#include "engine/services/lobby_types.h"

namespace engine {

// The handlers of one subscription. The set is shared: a handle tells which set it serves, and
// handlers are added and removed by their listener ids.
class LobbyEventCallbacks {
public:
    Event<const LobbyChanges&> LobbyChanged;
    Event<> KickedFromLobby;
    Event<LobbyConnectionState> ConnectionStateChanged;
};

class ILobbyEvents {
public:
    virtual ~ILobbyEvents() = default;
    virtual const std::shared_ptr<LobbyEventCallbacks>& Callbacks() const = 0;
    // Subscribes the handle again (after an unsubscribe, an error or a lost connection).
    virtual Task<void> SubscribeAsync() = 0;
    // A second unsubscribe fails with LobbyReason::AlreadyUnsubscribed.
    virtual Task<void> UnsubscribeAsync() = 0;
};

class ILobbyService {
public:
    virtual ~ILobbyService() = default;

    virtual Task<Lobby> CreateLobbyAsync(const std::string& name, int maxPlayers, const CreateLobbyOptions& options) = 0;
    virtual Task<Lobby> JoinLobbyByIdAsync(const std::string& lobbyId, const JoinLobbyOptions& options) = 0;
    virtual Task<Lobby> JoinLobbyByCodeAsync(const std::string& lobbyCode, const JoinLobbyOptions& options) = 0;
    virtual Task<LobbyQueryResult> QueryLobbiesAsync(const QueryLobbiesOptions& options) = 0;
    virtual Task<Lobby> GetLobbyAsync(const std::string& lobbyId) = 0;
    virtual Task<Lobby> ReconnectToLobbyAsync(const std::string& lobbyId) = 0;
    virtual Task<Lobby> UpdateLobbyAsync(const std::string& lobbyId, const UpdateLobbyOptions& options) = 0;
    virtual Task<Lobby> UpdatePlayerAsync(const std::string& lobbyId, const std::string& playerId,
                                          const UpdatePlayerOptions& options) = 0;
    virtual Task<void> RemovePlayerAsync(const std::string& lobbyId, const std::string& playerId) = 0;
    virtual Task<void> DeleteLobbyAsync(const std::string& lobbyId) = 0;
    virtual Task<void> SendHeartbeatPingAsync(const std::string& lobbyId) = 0;
    virtual Task<std::shared_ptr<ILobbyEvents>> SubscribeToLobbyEventsAsync(
        const std::string& lobbyId, std::shared_ptr<LobbyEventCallbacks> callbacks) = 0;
};

}  // namespace engine
