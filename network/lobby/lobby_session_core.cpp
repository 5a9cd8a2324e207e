// Session life: replacing the lobby, retiring, suspending, snapshots, losses and shut-down.
#include "network/lobby/lobby_session_core.h"

#include <exception>
#include <utility>

#include "engine/routine/routine_scheduler.h"
#include "engine/routine/task_errors.h"
#include "engine/runtime/runtime.h"
#include "network/lobby/connection_manager_link.h"

namespace vexmold {

LobbySessionCore::LobbySessionCore(engine::Runtime& runtime, std::shared_ptr<LobbySharedState> shared,
                                   std::shared_ptr<LobbyBackend> backend)
    : runtime_(runtime), shared_(std::move(shared)), backend_(std::move(backend)) {}

// The player id is compared too, so a session ends its life when another player signs in, even if
// nothing retired it.
bool LobbySessionCore::IsLive(const std::shared_ptr<LobbySession>& session) const {
    return session && !shutDown_ && session == current_ && session->generation == generation_ &&
           backend_->LocalPlayerId() == session->playerId;
}

// A suspended or lost session can still be live, but it is not current, so ApplySnapshot ignores
// its answers.
bool LobbySessionCore::IsCurrent(const std::shared_ptr<LobbySession>& session) const {
    return IsLive(session) && !session->retired;
}

bool LobbySessionCore::ContainsPlayer(const engine::Lobby* lobby, const std::string& playerId) {
    if (!lobby) return false;
    for (const engine::LobbyPlayer& player : lobby->players) {
        if (player.id == playerId) return true;
    }
    return false;
}

void LobbySessionCore::OnStart() {
    if (shutDown_) return;
    if (IConnectionManagerLink* link = IConnectionManagerLink::In(runtime_)) {
        // The link stores the listener, so it gets a weak pointer; a shared one would keep this
        // core alive for as long as the link holds it.
        std::weak_ptr<LobbySessionCore> weak = weak_from_this();
        watcherListener_ = link->AddConnectionLostListener([weak] {
            if (auto self = weak.lock()) self->RetireSessionInBackground();
        });
    }
    membershipRoutine_ = engine::StartRoutine(owner_, MembershipLoop(shared_from_this()));
}

engine::Task<engine::Lobby> LobbySessionCore::CreateLobby(std::string lobbyName, std::int32_t maxPlayers,
                                                          engine::CreateLobbyOptions options) {
    // The request is only packed here, with its arguments held by value, because ReplaceLobbyAsync
    // calls it later, under the lock, or not at all. The true marks the lobby as owned and gives
    // it a heartbeat.
    return ReplaceLobbyAsync(
        [backend = backend_, lobbyName = std::move(lobbyName), maxPlayers, options = std::move(options)] {
            return backend->RequestCreate(lobbyName, maxPlayers, options);
        },
        true);
}

engine::Task<engine::Lobby> LobbySessionCore::JoinLobbyById(std::string lobbyId,
                                                            engine::JoinLobbyOptions options) {
    return ReplaceLobbyAsync(
        [backend = backend_, lobbyId = std::move(lobbyId), options = std::move(options)] {
            return backend->RequestJoinById(lobbyId, options);
        },
        false);
}

engine::Task<engine::Lobby> LobbySessionCore::JoinLobbyByCode(std::string lobbyCode,
                                                              engine::JoinLobbyOptions options) {
    return ReplaceLobbyAsync(
        [backend = backend_, lobbyCode = std::move(lobbyCode), options = std::move(options)] {
            return backend->RequestJoinByCode(lobbyCode, options);
        },
        false);
}

engine::Task<engine::Lobby> LobbySessionCore::ReplaceLobbyAsync(
    std::function<engine::Task<engine::Lobby>()> operation, bool created) {
    // Keeps the core alive across the waits below; a coroutine does not hold its own object.
    const auto self = shared_from_this();
    // Refused before the generation or the pending count changes, so a refusal leaves no trace.
    if (shutDown_) throw engine::TaskCanceledError("The lobby session manager is shut down");
    // Taken before the wait for the lock, so the newest request wins. After three quick creates on
    // a new core, numbered 1, 2 and 3, the second gets the lock, sees 2 against 3 and sends
    // nothing.
    const std::int32_t generation = ++generation_;
    const std::string player = backend_->LocalPlayerId();
    // Raised before the wait, so that a running clean-up sees it and gives way. An error of the
    // operation is stored rather than thrown on, so that the count is lowered again below.
    ++shared_->pendingReplacements;
    // The old session stops before the new lobby exists, even while another operation holds the lock.
    RetireCurrent();
    auto turn = co_await shared_->operationLock.LockAsync();

    std::optional<engine::Lobby> record;
    std::exception_ptr error;
    if (shutDown_ || generation != generation_) {
        error = std::make_exception_ptr(engine::TaskCanceledError("A later lobby request came first"));
    } else {
        try {
            record.emplace(co_await operation());
        } catch (...) {
            error = std::current_exception();
        }
    }
    std::optional<engine::Lobby> adopted;
    if (!error) {
        // Called even for an overtaken request: the service has made or joined the lobby, and only
        // a recorded lobby gets cleaned up.
        adopted = RecordAndAdopt(*record, generation, player, created);
        if (!adopted)
            error = std::make_exception_ptr(engine::TaskCanceledError("The lobby request was overtaken"));
    }
    // Lowered before the clean-up starts, which would otherwise take this finished request for a
    // waiting one and return at once. The lock is released first for the same reason: the clean-up
    // needs it.
    --shared_->pendingReplacements;
    turn.Release();
    Observe(CleanRetiredResourcesAsync());
    if (error) std::rethrow_exception(error);
    co_return std::move(*adopted);
}

std::optional<engine::Lobby> LobbySessionCore::RecordAndAdopt(const engine::Lobby& record,
                                                              std::int32_t generation,
                                                              const std::string& player, bool created) {
    std::shared_ptr<LobbyResource> resource;
    // One entry per lobby and player. With a second entry after a rejoin, the retired old one
    // would make the clean-up leave or delete the lobby now in use.
    for (const auto& candidate : shared_->resources) {
        if (candidate->lobbyId == record.id && candidate->playerId == player) {
            resource = candidate;
            break;
        }
    }
    if (!resource) {
        resource = std::make_shared<LobbyResource>(LobbyResource{record.id, player, false, false});
        shared_->resources.push_back(resource);
    }
    // Ownership survives a rejoin: a player who created the lobby and later joins it by id still
    // deletes it at the end.
    resource->owned = resource->owned || created;
    resource->retired = true;
    // Overtaken: the resource stays retired, so the clean-up deletes or leaves the lobby.
    if (shutDown_ || generation != generation_ || backend_->LocalPlayerId() != player) return std::nullopt;

    resource->retired = false;
    auto session = std::make_shared<LobbySession>();
    session->lobby = CopyLobby(record);
    session->playerId = player;
    session->generation = generation;
    session->resource = resource;
    // Set before the handlers run, so that CurrentLobby already gives them the new lobby.
    current_ = session;
    StartSubscription(session);
    if (created && backend_->IsRunning() && owner_) {
        session->heartbeatRoutine = engine::StartRoutine(owner_, HeartbeatLoop(shared_from_this(), session));
    }
    RaiseLobbyUpdated();
    // The local pointer keeps the session valid here even if a handler has just retired it.
    return session->lobby;
}

void LobbySessionCore::StopHeartbeat(LobbySession& session) {
    if (session.heartbeatRoutine && owner_) engine::StopRoutine(owner_, session.heartbeatRoutine);
    session.heartbeatRoutine.Reset();
}

// Only marks and detaches, sending no delete or leave; callers raise the generation first and
// start the clean-up afterwards. With no session it does nothing.
void LobbySessionCore::RetireCurrent() {
    const std::shared_ptr<LobbySession> session = std::exchange(current_, nullptr);
    if (!session) return;
    session->retired = true;
    session->resource->retired = true;
    StopHeartbeat(*session);
    if (auto subscription = std::exchange(session->subscription, nullptr)) {
        // Detached before the asynchronous unsubscribe, so that events arriving in the meantime no
        // longer reach the session.
        DetachCallbacks(*subscription);
        Observe(CleanSubscriptionAsync(std::move(subscription)));
    }
}

engine::Task<void> LobbySessionCore::RetireSession() {
    // Makes a create or join still in flight fail its generation test, so its answer is not
    // adopted after the retirement.
    ++generation_;
    RetireCurrent();
    return CleanRetiredResourcesAsync();
}

void LobbySessionCore::RetireSessionInBackground() { Observe(RetireSession()); }

// Leaves current_, the generation and the resource's retired flag alone, so the snapshot stays
// readable and no clean-up touches the lobby until RetireSession.
void LobbySessionCore::SuspendCurrent() {
    if (!current_) return;
    current_->retired = true;
    if (current_->subscription) DetachCallbacks(*current_->subscription);
    StopHeartbeat(*current_);
}

void LobbySessionCore::ApplySnapshot(const std::shared_ptr<LobbySession>& session,
                                     const engine::Lobby& lobby) {
    if (lobby.id.empty() || !IsCurrent(session) || lobby.id != session->lobby.id) return;
    engine::Lobby copy = CopyLobby(lobby);
    // Equal versions pass. With version 7 stored, an answer of 6 is dropped, while 7 and 8 replace
    // the snapshot.
    if (copy.version < session->lobby.version) return;
    session->lobby = std::move(copy);
    const engine::Lobby& snapshot = session->lobby;
    // With another host in charge, the clean-up must remove this player instead of deleting the
    // lobby.
    if (snapshot.hostId != session->playerId) session->resource->owned = false;
    if (!ContainsPlayer(&snapshot, session->playerId)) {
        MarkLost(session, LOBBY_LOST_REASON, "the player is missing from the lobby");
    } else if (backend_->IsOnline() && backend_->IsHost() && snapshot.hostId != session->playerId) {
        MarkLost(session, HOST_LOST_REASON, "the lobby's host changed");
    }
    // Also raised after a loss, so handlers may find CurrentLobby null.
    RaiseLobbyUpdated();
}

void LobbySessionCore::MarkLost(const std::shared_ptr<LobbySession>& session, const std::string& reason,
                                const std::string& detail) {
    if (!IsCurrent(session) || session->lost) return;
    // Set before anything is reported, so a second detection stops at the test above and the loss
    // is handled once.
    session->retired = true;
    session->lost = true;
    if (session->subscription) DetachCallbacks(*session->subscription);
    StopHeartbeat(*session);
    engine::Log::Warning("Lobby session lost ({}): {}.", reason, detail);
    if (backend_->IsOnline()) {
        // The connection manager leaves the network session; its leave flow retires this one.
        backend_->ReportLobbyLost(reason);
        return;
    }
    ++generation_;
    RetireCurrent();
    Observe(CleanRetiredResourcesAsync());
}

void LobbySessionCore::RaiseLobbyUpdated() {
    lobbyUpdated_.InvokeEach([](const std::exception_ptr& error) {
        engine::Log::Error("A lobby update handler failed: {}", engine::ErrorMessage(error));
    });
}

void LobbySessionCore::Shutdown() {
    if (shutDown_) return;
    // Set first: from here on no session counts as live, and a repeated call returns at once.
    shutDown_ = true;
    if (watcherListener_) {
        if (IConnectionManagerLink* link = IConnectionManagerLink::In(runtime_)) {
            link->RemoveConnectionLostListener(*watcherListener_);
        }
    }
    watcherListener_.reset();
    if (membershipRoutine_ && owner_) engine::StopRoutine(owner_, membershipRoutine_);
    membershipRoutine_.Reset();
    ++generation_;
    RetireCurrent();
    Observe(CleanRetiredResourcesAsync());
    lobbyUpdated_.RemoveAllListeners();
}

}  // namespace vexmold
