// Everything the lobby session asks of the outside world, in one overridable class: the lobby
// and authentication services, the engine's real-time clock and timers, randomness, and the
// state of the networking layer. A replacement (another deployment, a test) overrides these.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "engine/routine/task.h"
#include "engine/services/lobby_service.h"
#include "engine/services/lobby_types.h"

namespace engine {
class Runtime;
}

namespace vexmold {

class LobbyBackend {
public:
    // Texts of a lost lobby: the localisation keys of the client's message and the dialog's
    // title, and the host's own messages.
    static constexpr const char* LOBBY_LOST_MESSAGE_KEY = "lobby.lost.message";
    static constexpr const char* LOBBY_LOST_TITLE_KEY = "lobby.lost.title";
    static constexpr const char* HOST_LOST_MESSAGE =
        "Another player now holds this lobby, so the session has ended.";
    static constexpr const char* HOST_LOBBY_GONE_MESSAGE =
        "The lobby of this session is gone, so the session has ended.";

    // The backend of the runtime's services, clock and networking layer.
    explicit LobbyBackend(engine::Runtime& runtime);
    virtual ~LobbyBackend() = default;
    LobbyBackend(const LobbyBackend&) = delete;
    LobbyBackend& operator=(const LobbyBackend&) = delete;

    // The next value in [min, maxExclusive).
    virtual std::int32_t NextRandom(std::int32_t min, std::int32_t maxExclusive);
    // Unscaled seconds since start-up.
    virtual double NowSeconds();
    // Completes after that many milliseconds of unscaled time; at once for 0 or less.
    virtual engine::Task<void> Delay(std::int32_t milliseconds);
    // The signed-in player, empty when signed out.
    virtual std::string LocalPlayerId();
    virtual bool IsRunning();
    virtual bool IsOnline();
    virtual bool IsHost();

    virtual engine::Task<engine::Lobby> RequestCreate(const std::string& lobbyName, std::int32_t maxPlayers,
                                                      const engine::CreateLobbyOptions& options);
    virtual engine::Task<engine::Lobby> RequestJoinById(const std::string& lobbyId,
                                                        const engine::JoinLobbyOptions& options);
    virtual engine::Task<engine::Lobby> RequestJoinByCode(const std::string& lobbyCode,
                                                          const engine::JoinLobbyOptions& options);
    virtual engine::Task<engine::Lobby> RequestLobby(const std::string& lobbyId);
    virtual engine::Task<engine::Lobby> RequestReconnect(const std::string& lobbyId);
    virtual engine::Task<std::shared_ptr<engine::ILobbyEvents>> RequestSubscription(
        const std::string& lobbyId, std::shared_ptr<engine::LobbyEventCallbacks> callbacks);
    virtual engine::Task<void> RequestDelete(const std::string& lobbyId);
    virtual engine::Task<void> RequestRemovePlayer(const std::string& lobbyId, const std::string& playerId);
    virtual engine::Task<void> RequestHeartbeat(const std::string& lobbyId);
    // Hands a lost lobby to the connection manager, which leaves the network session.
    virtual void ReportLobbyLost(const std::string& reason);

protected:
    engine::Runtime& GetRuntime() const { return *runtime_; }

private:
    // The runtime's lobby service; throws an unavailable error when none is installed.
    engine::ILobbyService& Lobbies() const;

    engine::Runtime* runtime_;
    std::mt19937 random_;
};

}  // namespace vexmold
