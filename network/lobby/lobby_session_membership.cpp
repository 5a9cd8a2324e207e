// Heartbeats of a created lobby and the recovery that checks, by reconnecting, that the player is
// still a member of the lobby.
#include <algorithm>
#include <exception>
#include <vector>

#include "engine/routine/task_combinators.h"
#include "engine/routine/task_errors.h"
#include "network/lobby/lobby_session_core.h"

namespace vexmold {

namespace {

// The reasons after which a probe asks a forced read whether the player is still a member.
bool IsMembershipDoubtReason(int reason) {
    using R = engine::LobbyReason;
    // LobbyNotFound is not in the list because the probe treats it as a certain loss before it
    // asks here. Adding a reason costs one extra forced read per refusal with it.
    for (R doubt : {R::ValidationError, R::PlayerNotFound, R::LobbyConflict, R::BadRequest, R::Unauthorized,
                    R::Forbidden, R::EntityNotFound, R::Conflict, R::Gone}) {
        if (reason == static_cast<int>(doubt)) return true;
    }
    return false;
}

}  // namespace

// The first beat is sent at once, then one per period until the session is no longer current. The
// shared pointers taken by value keep the core and the session alive while the routine is
// suspended.
engine::Routine LobbySessionCore::HeartbeatLoop(std::shared_ptr<LobbySessionCore> self,
                                                std::shared_ptr<LobbySession> session) {
    if (!self->IsCurrent(session)) co_return;
    engine::Task<void> beat = self->SendHeartbeatAsync(session);
    while (true) {
        co_await engine::WaitRealSeconds{LobbyRetryTimings::HEARTBEAT_PERIOD};
        // Heartbeats never overlap: a slow one delays the next to the frame after it ends.
        while (!beat.IsDone() && self->IsCurrent(session)) co_await engine::WaitNextFrame{};
        // The session may have been replaced during either wait, so it is checked again before a
        // request goes out in its name.
        if (!self->IsCurrent(session)) co_return;
        beat = self->SendHeartbeatAsync(session);
    }
}

// Catches every failure of the request, so a failed beat does not end the loop; the next beat is
// the retry.
engine::Task<void> LobbySessionCore::SendHeartbeatAsync(std::shared_ptr<LobbySession> session) {
    const auto self = shared_from_this();
    std::exception_ptr error;
    try {
        co_await backend_->RequestHeartbeat(session->lobby.id);
    } catch (...) {
        error = std::current_exception();
    }
    if (!IsCurrent(session)) co_return;
    if (!error) {
        // A success re-arms the warning: failure, failure, success, failure logs twice, not three
        // times.
        session->heartbeatWarned = false;
    } else if (!session->heartbeatWarned) {
        session->heartbeatWarned = true;
        engine::Log::Warning("The lobby heartbeat failed: {}", engine::ErrorMessage(error));
    }
}

// Runs until shutdown and not per session, so one loop serves each session that becomes current in
// turn.
engine::Routine LobbySessionCore::MembershipLoop(std::shared_ptr<LobbySessionCore> self) {
    while (!self->shutDown_) {
        co_await engine::WaitRealSeconds{LobbyRetryTimings::MEMBERSHIP_PERIOD};
        if (self->shutDown_) co_return;
        if (self->backend_->IsOnline())
            self->StartMembershipCheck(self->current_ ? self->current_->lobby.id : "");
    }
}

void LobbySessionCore::CheckMembershipOnFocus() {
    const double now = backend_->NowSeconds();
    if (now - lastFocusCheck_ < LobbyRetryTimings::FOCUS_THROTTLE) return;
    // Written only when a check passes the throttle, so focus changes that were ignored do not
    // push the next check further away.
    lastFocusCheck_ = now;
    StartMembershipCheck(current_ ? current_->lobby.id : "");
}

void LobbySessionCore::StartMembershipCheck(const std::string& lobbyId) { Observe(EnsureRecovery(lobbyId)); }

// Joins callers to one recovery per session: while it runs, each gets the same task. A completed
// task does not prove membership, because it is also returned when the id is not that of the
// current session.
engine::Task<void> LobbySessionCore::EnsureRecovery(const std::string& lobbyId) {
    const std::shared_ptr<LobbySession> session = current_;
    if (!IsCurrent(session) || session->lobby.id != lobbyId) return engine::Task<void>::Completed();
    if (session->recoveryTask.IsValid() && !session->recoveryTask.IsDone()) return session->recoveryTask;
    session->recoveryTask = RecoverMembershipAsync(session);
    return session->recoveryTask;
}

// Repeats the probe with back-off until one completes or the window closes. It also ends normally
// when nothing was confirmed, so whoever awaits it must look at the session for the outcome.
engine::Task<void> LobbySessionCore::RecoverMembershipAsync(std::shared_ptr<LobbySession> session) {
    const auto self = shared_from_this();
    const auto backend = backend_;
    // After a recovery that ran out of time the next one waits here, inside the shared task, so
    // checks requested during the pause join it instead of starting probes.
    if (session->recoveryNotBefore > backend->NowSeconds()) {
        co_await backend->Delay(
            LobbyRequestPacer::CeilMilliseconds(session->recoveryNotBefore - backend->NowSeconds()));
    }
    if (!IsCurrent(session)) co_return;

    // Taken after the pause above, so that waiting does not use up the window.
    const double deadline = backend->NowSeconds() + LobbyRetryTimings::RECOVERY_WINDOW;
    std::int32_t retry = 0;
    bool logged = false;
    while (IsCurrent(session) && LobbyRetryTimings::HasProbeTime(backend->NowSeconds(), deadline)) {
        // A probe still running from an earlier recovery is waited for, not doubled.
        if (!session->probeTask.IsValid() || session->probeTask.IsDone()) {
            session->probeTask = ProbeMembershipAsync(session, deadline);
        }
        const engine::Task<void> probe = session->probeTask;
        // Rounded up and never below 1 ms, even if the deadline passes between the loop condition
        // and this line.
        const std::int32_t left =
            std::max(1, LobbyRequestPacer::CeilMilliseconds(deadline - backend->NowSeconds()));
        std::vector<engine::Task<void>> race;
        // The order matters: index 0 is the probe and index 1 the time limit, and the test of the
        // winner below relies on it.
        race.push_back(probe);
        race.push_back(backend->Delay(left));
        const std::size_t first = co_await engine::WhenAny(race);
        if (first != 0) {
            // Time ran out, but the probe keeps running and stays in the session, where the next
            // recovery finds it and waits for it.
            Observe(probe);
            break;
        }
        // Completion means that there is nothing left to ask: the player is a member, the session
        // was marked lost, or it is no longer current. An open question arrives as an error
        // instead.
        if (probe.IsCompleted()) co_return;
        const std::exception_ptr error = probe.Error();
        if (probe.IsCancelled()) break;
        if (!logged && IsLive(session)) {
            logged = true;
            engine::Log::Warning("Checking the lobby membership failed: {}", engine::ErrorMessage(error));
        }
        // The retry number is still 0 after the first failure, so the back-off starts at its first
        // step.
        co_await backend->Delay(LobbyRetryTimings::RecoveryBackoffMs(retry, backend->NextRandom(0, 251)));
        ++retry;
    }
    // Reached when no probe completed, be it through lack of time or a cancelled probe. A session
    // that was replaced meanwhile gets neither a pause nor a warning.
    if (IsCurrent(session)) {
        session->recoveryNotBefore = backend->NowSeconds() + LobbyRetryTimings::RECOVERY_PAUSE;
        engine::Log::Warning("The lobby membership was not confirmed in time");
    }
}

// One reconnect attempt. Returning normally tells the recovery to stop, throwing tells it to try
// again.
engine::Task<void> LobbySessionCore::ProbeMembershipAsync(std::shared_ptr<LobbySession> session,
                                                          double deadline) {
    const auto self = shared_from_this();
    const auto backend = backend_;
    // The time limit given to the pacer lies PROBE_MARGIN before the recovery's deadline. Probes
    // have a pacer of their own, apart from the one for reads.
    const engine::Task<engine::Lobby> reconnect = shared_->probePacer->RunAsync<engine::Lobby>(
        backend, [self, session] { return self->IsCurrent(session); },
        [backend, session] { return backend->RequestReconnect(session->lobby.id); },
        deadline - LobbyRetryTimings::PROBE_MARGIN);
    std::optional<engine::Lobby> answer;
    std::exception_ptr error;
    try {
        answer.emplace(co_await reconnect);
    } catch (...) {
        // The error is kept and handled below because C++ does not allow co_await inside a catch
        // handler, and one of the cases needs a read.
        error = std::current_exception();
    }
    if (!error) {
        if (IsCurrent(session)) ApplySnapshot(session, *answer);
        co_return;
    }
    const engine::ServiceError* serviceError = engine::AsServiceError(error);
    if (serviceError && serviceError->Is(engine::LobbyReason::LobbyNotFound)) {
        MarkLost(session, LOBBY_LOST_REASON, "the lobby was not found on reconnect");
        co_return;
    }
    // Reasons are compared as plain integers, so the service is checked first; the same number
    // from another service must not count as doubt.
    if (serviceError && serviceError->Service() == engine::ServiceId::Lobby &&
        IsMembershipDoubtReason(serviceError->Reason())) {
        const int reason = serviceError->Reason();
        const engine::Task<Membership> check = IsCurrentPlayerStillMemberAsync(session);
        const Membership member = co_await check;
        // A confirmed member counts as success even though the reconnect was refused.
        if (!IsCurrent(session) || member == Membership::Yes) co_return;
        if (member == Membership::No) {
            MarkLost(session, LOBBY_LOST_REASON,
                     "the player is no longer a member (reconnect refused with reason " +
                         std::to_string(reason) + ")");
            co_return;
        }
    }
    // Undecided checks and all other errors end here and lead to the next retry.
    std::rethrow_exception(error);
}

// Decides from the player list of a forced refresh, which may be a read that was already in
// flight. Only a read that succeeded or found no lobby gives a firm answer.
engine::Task<LobbySessionCore::Membership> LobbySessionCore::IsCurrentPlayerStillMemberAsync(
    std::shared_ptr<LobbySession> session) {
    const auto self = shared_from_this();
    const engine::Task<LobbyRefreshResult> refresh = RefreshSessionAsync(session, true);
    const LobbyRefreshResult result = co_await refresh;
    if (!IsLive(session)) co_return Membership::Undecided;
    if (result.NotFound) co_return Membership::No;
    if (result.Succeeded) {
        co_return ContainsPlayer(result.Lobby ? &*result.Lobby : nullptr, session->playerId) ? Membership::Yes
                                                                                             : Membership::No;
    }
    // A failed refresh can still carry a lobby, but that is the old snapshot and proves nothing
    // about membership now.
    co_return Membership::Undecided;
}

}  // namespace vexmold
