// The state and the work of one lobby session manager, held by shared ownership: every task and
// routine started for the manager holds it, so work that must finish (a clean-up, an unsubscribe)
// goes on after the manager's component is gone, and every continuation re-tests, after each
// wait, that its session is still the current one.
//
// A coroutine's task is bound to a named local before it is awaited: GCC 12 destroys the
// temporaries passed to a coroutine called inside a co_await expression twice.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/event/event.h"
#include "engine/log/log.h"
#include "engine/routine/routine.h"
#include "engine/routine/task.h"
#include "engine/scene/behaviour.h"
#include "engine/services/lobby_types.h"
#include "engine/services/service_error.h"
#include "network/lobby/lobby_backend.h"
#include "network/lobby/lobby_refresh_result.h"
#include "network/lobby/lobby_session.h"
#include "network/lobby/lobby_shared_state.h"

namespace vexmold {

class LobbySessionCore : public std::enable_shared_from_this<LobbySessionCore> {
public:
    // Why a session was declared lost; ReportLobbyLost receives these codes.
    static constexpr const char* LOBBY_LOST_REASON = "lobby-lost";
    static constexpr const char* HOST_LOST_REASON = "host-lost";

    LobbySessionCore(engine::Runtime& runtime, std::shared_ptr<LobbySharedState> shared,
                     std::shared_ptr<LobbyBackend> backend);

    // The component whose routines (heartbeats, membership checks) run for this manager.
    void SetOwner(engine::Ref<engine::Behaviour> owner) { owner_ = std::move(owner); }
    // The component started: listen to the connection watcher, start the membership loop.
    void OnStart();

    engine::Task<engine::Lobby> CreateLobby(std::string lobbyName, std::int32_t maxPlayers,
                                            engine::CreateLobbyOptions options);
    engine::Task<engine::Lobby> JoinLobbyById(std::string lobbyId, engine::JoinLobbyOptions options);
    engine::Task<engine::Lobby> JoinLobbyByCode(std::string lobbyCode, engine::JoinLobbyOptions options);
    engine::Task<engine::Lobby> ReadLobbyAsync(std::string lobbyId);
    engine::Task<std::optional<engine::Lobby>> RefreshLobbyAsync(bool force);
    engine::Task<LobbyRefreshResult> RefreshCurrentAsync(bool force) {
        return RefreshSessionAsync(current_, force);
    }
    const engine::Lobby* CurrentLobby() const { return current_ ? &current_->lobby : nullptr; }
    std::int32_t Generation() const { return generation_; }
    engine::Event<>& LobbyUpdated() { return lobbyUpdated_; }
    engine::Task<void> RetireSession();
    void RetireSessionInBackground();
    void SuspendCurrent();
    void StartMembershipCheck(const std::string& lobbyId);
    void CheckMembershipOnFocus();
    void Shutdown();

    bool IsShutDown() const { return shutDown_; }
    const std::shared_ptr<LobbySession>& Current() const { return current_; }
    const std::shared_ptr<LobbyBackend>& Backend() const { return backend_; }
    const std::shared_ptr<LobbySharedState>& Shared() const { return shared_; }

    // Waits for the task: a cancellation is ignored, any other error logged.
    template <class T>
    static void Observe(const engine::Task<T>& task) {
        engine::detail::TaskState<T>* state = task.StatePointer().get();
        if (!state) return;
        // Runs inside the state's own completion, so the raw pointer is alive.
        state->OnDone([state] {
            const std::exception_ptr error = state->Error();
            if (error && state->Status() == engine::TaskStatus::Faulted) {
                engine::Log::Error("A lobby background task failed: {}", engine::ErrorMessage(error));
            }
        });
    }
    static bool IsCancellation(const std::exception_ptr& error);
    static bool ContainsPlayer(const engine::Lobby* lobby, const std::string& playerId);
    // A deep copy: the record is a value, so no caller shares the service's objects.
    static engine::Lobby CopyLobby(const engine::Lobby& lobby) { return lobby; }

private:
    enum class Membership { Yes, No, Undecided };

    bool IsLive(const std::shared_ptr<LobbySession>& session) const;
    bool IsCurrent(const std::shared_ptr<LobbySession>& session) const;

    // Session life.
    engine::Task<engine::Lobby> ReplaceLobbyAsync(std::function<engine::Task<engine::Lobby>()> operation,
                                                  bool created);
    // Records the lobby a create or join gave and adopts it, unless the request was overtaken.
    std::optional<engine::Lobby> RecordAndAdopt(const engine::Lobby& record, std::int32_t generation,
                                                const std::string& player, bool created);
    void RetireCurrent();
    void ApplySnapshot(const std::shared_ptr<LobbySession>& session, const engine::Lobby& lobby);
    void MarkLost(const std::shared_ptr<LobbySession>& session, const std::string& reason,
                  const std::string& detail);
    void RaiseLobbyUpdated();
    void StopHeartbeat(LobbySession& session);

    // Reads.
    engine::Task<LobbyRefreshResult> RefreshSessionAsync(std::shared_ptr<LobbySession> session, bool force);
    engine::Task<LobbyRefreshResult> RefreshLobbyNowAsync(std::shared_ptr<LobbySession> session);

    // Heartbeats and membership.
    static engine::Routine HeartbeatLoop(std::shared_ptr<LobbySessionCore> self,
                                         std::shared_ptr<LobbySession> session);
    static engine::Routine MembershipLoop(std::shared_ptr<LobbySessionCore> self);
    engine::Task<void> SendHeartbeatAsync(std::shared_ptr<LobbySession> session);
    engine::Task<void> EnsureRecovery(const std::string& lobbyId);
    engine::Task<void> RecoverMembershipAsync(std::shared_ptr<LobbySession> session);
    engine::Task<void> ProbeMembershipAsync(std::shared_ptr<LobbySession> session, double deadline);
    engine::Task<Membership> IsCurrentPlayerStillMemberAsync(std::shared_ptr<LobbySession> session);

    // Event subscription.
    void StartSubscription(const std::shared_ptr<LobbySession>& session);
    bool IsSubscriptionCurrent(const std::shared_ptr<LobbySession>& session,
                               const std::shared_ptr<LobbyEventsSubscription>& subscription) const;
    static void DetachCallbacks(LobbyEventsSubscription& subscription);
    void OnConnectionStateChanged(const std::shared_ptr<LobbySession>& session,
                                  const std::shared_ptr<LobbyEventsSubscription>& subscription,
                                  engine::LobbyConnectionState state);
    void HintRefresh(const std::shared_ptr<LobbySession>& session,
                     const std::shared_ptr<LobbyEventsSubscription>& subscription);
    engine::Task<void> RunSubscriptionAsync(std::shared_ptr<LobbySession> session,
                                            std::shared_ptr<LobbyEventsSubscription> subscription);
    engine::Task<void> RefreshHintsAsync(std::shared_ptr<LobbySession> session,
                                         std::shared_ptr<LobbyEventsSubscription> subscription);
    engine::Task<void> CleanSubscriptionAsync(std::shared_ptr<LobbyEventsSubscription> subscription);
    static engine::Task<void> UnsubscribeOwnedAsync(std::shared_ptr<LobbyEventsSubscription> subscription);

    // Clean-up of retired lobbies; needs only what outlives the manager.
    engine::Task<void> CleanRetiredResourcesAsync();
    static engine::Task<void> CleanRetiredResources(std::shared_ptr<LobbySharedState> shared,
                                                    std::shared_ptr<LobbyBackend> backend);

    engine::Runtime& runtime_;
    std::shared_ptr<LobbySharedState> shared_;
    std::shared_ptr<LobbyBackend> backend_;
    std::shared_ptr<LobbySession> current_;
    std::int32_t generation_ = 0;
    bool shutDown_ = false;
    engine::Ref<engine::Behaviour> owner_;
    std::optional<engine::ListenerId> watcherListener_;
    engine::RoutineHandle membershipRoutine_;
    double lastFocusCheck_ = -std::numeric_limits<double>::infinity();
    engine::Event<> lobbyUpdated_;
};

}  // namespace vexmold
