// The local player's membership of at most one lobby at a time: creates or joins a lobby on
// request, keeps a private snapshot of it, keeps a created lobby alive, checks that the player is
// still a member, listens to the lobby's events, reads it through paced requests, and deletes or
// leaves every lobby that is no longer wanted. Every create, join, retirement and shut-down
// starts a new generation; work begun under an older one drops its result.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/singleton/scene_singleton.h"
#include "engine/event/event.h"
#include "engine/routine/task.h"
#include "engine/services/lobby_types.h"
#include "network/lobby/lobby_backend.h"
#include "network/lobby/lobby_refresh_result.h"
#include "network/lobby/lobby_session_core.h"
#include "network/lobby/lobby_shared_state.h"

namespace vexmold {

class LobbySessionManager : public SceneSingleton<LobbySessionManager> {
public:
    // A manager over the runtime's services, or over `backend` when one is given.
    explicit LobbySessionManager(std::shared_ptr<LobbyBackend> backend = nullptr);

    // Each gives the adopted lobby, or fails with the service's error, or with a cancellation
    // error when a later create, join, retirement or shut-down overtook it.
    engine::Task<engine::Lobby> CreateLobby(std::string lobbyName, std::int32_t maxPlayers,
                                            engine::CreateLobbyOptions options = {}) {
        return Core().CreateLobby(std::move(lobbyName), maxPlayers, std::move(options));
    }
    engine::Task<engine::Lobby> JoinLobbyById(std::string lobbyId, engine::JoinLobbyOptions options = {}) {
        return Core().JoinLobbyById(std::move(lobbyId), std::move(options));
    }
    engine::Task<engine::Lobby> JoinLobbyByCode(std::string lobbyCode,
                                                engine::JoinLobbyOptions options = {}) {
        return Core().JoinLobbyByCode(std::move(lobbyCode), std::move(options));
    }
    // One paced read of any lobby; changes nothing.
    engine::Task<engine::Lobby> ReadLobbyAsync(std::string lobbyId) {
        return Core().ReadLobbyAsync(std::move(lobbyId));
    }
    engine::Task<std::optional<engine::Lobby>> RefreshLobbyAsync(bool force) {
        return Core().RefreshLobbyAsync(force);
    }
    engine::Task<LobbyRefreshResult> RefreshCurrentAsync(bool force) {
        return Core().RefreshCurrentAsync(force);
    }
    // The stored snapshot itself; null without a session.
    const engine::Lobby* CurrentLobby() const { return Core().CurrentLobby(); }
    std::int32_t Generation() const { return Core().Generation(); }
    // Raised after a lobby was adopted or a snapshot applied.
    engine::Event<>& LobbyUpdated() { return Core().LobbyUpdated(); }
    // Drops the session and gives the clean-up of every retired lobby.
    engine::Task<void> RetireSession() { return Core().RetireSession(); }
    void RetireSessionInBackground() { Core().RetireSessionInBackground(); }
    // Stops the session's activity without dropping it (the start of a leave).
    void SuspendCurrent() { Core().SuspendCurrent(); }
    void StartMembershipCheck(const std::string& lobbyId) { Core().StartMembershipCheck(lobbyId); }

    // Once shut down (disabled, destroyed, quitting), every create or join is refused.
    bool IsShutDown() const { return Core().IsShutDown(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Made on first use: the runtime is known only once the component is on its game object.
    LobbySessionCore& Core() const;

    mutable std::shared_ptr<LobbyBackend> backend_;
    mutable std::shared_ptr<LobbySessionCore> core_;
};

}  // namespace vexmold
