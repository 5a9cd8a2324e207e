// Paced lobby reads: one read in flight per session, answers from the snapshot for 1.1 s after a
// read, and every failure turned into a refresh result.
#include <exception>
#include <limits>
#include <utility>

#include "engine/routine/task_errors.h"
#include "network/lobby/lobby_session_core.h"

namespace vexmold {

// Rethrows to learn the type, as an exception_ptr cannot be inspected directly. The pointer must
// not be null: rethrowing a null one is undefined behaviour.
bool LobbySessionCore::IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const engine::TaskCanceledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Picks the cheapest source: an empty result without a current session, the snapshot shortly after
// a read, the read in flight, or else a new read. Force skips only the snapshot step.
engine::Task<LobbyRefreshResult> LobbySessionCore::RefreshSessionAsync(std::shared_ptr<LobbySession> session,
                                                                       bool force) {
    if (!IsCurrent(session)) return engine::Task<LobbyRefreshResult>::FromResult(LobbyRefreshResult());
    if (!force && backend_->NowSeconds() - session->lastReadTime < LobbyRetryTimings::READ_SPACING) {
        // Succeeded stays false here, since no read stands behind this answer: an unforced call
        // 0.5 s after a read gets the lobby with that mark.
        return engine::Task<LobbyRefreshResult>::FromResult(LobbyRefreshResult(session->lobby, false, false));
    }
    // Even a forced call joins the running read, so its answer may date from before the call.
    // RefreshHintsAsync waits such a read out first for that reason.
    if (session->refreshTask.IsValid() && !session->refreshTask.IsDone()) return session->refreshTask;
    session->refreshTask = RefreshLobbyNowAsync(session);
    return session->refreshTask;
}

// Drops the flags of the result: the caller may get a fresh lobby, the old snapshot or nothing,
// and cannot tell the first two apart.
engine::Task<std::optional<engine::Lobby>> LobbySessionCore::RefreshLobbyAsync(bool force) {
    const auto self = shared_from_this();
    const engine::Task<LobbyRefreshResult> refresh = RefreshSessionAsync(current_, force);
    LobbyRefreshResult result = co_await refresh;
    co_return std::move(result.Lobby);
}

engine::Task<LobbyRefreshResult> LobbySessionCore::RefreshLobbyNowAsync(
    std::shared_ptr<LobbySession> session) {
    const auto self = shared_from_this();
    const auto backend = backend_;
    const engine::Task<engine::Lobby> read = shared_->readPacer->RunAsync<engine::Lobby>(
        backend, [self, session] { return self->IsCurrent(session); },
        [backend, session] { return backend->RequestLobby(session->lobby.id); });
    std::optional<engine::Lobby> answer;
    std::exception_ptr error;
    try {
        answer.emplace(co_await read);
    } catch (...) {
        error = std::current_exception();
    }

    if (!error) {
        // Only an answer starts the spacing; after a failed read the next unforced call may read
        // again at once.
        session->lastReadTime = backend->NowSeconds();
        if (!IsCurrent(session)) co_return LobbyRefreshResult();
        // Keeps the snapshot from going backwards: at version 7 an answer with version 6 is
        // dropped, while another 7 is applied.
        if (answer->id.empty() || answer->id != session->lobby.id ||
            answer->version < session->lobby.version) {
            co_return LobbyRefreshResult(session->lobby, false, false);
        }
        ApplySnapshot(session, *answer);
        co_return LobbyRefreshResult(CopyLobby(*answer), true, false);
    }

    const engine::ServiceError* serviceError = engine::AsServiceError(error);
    if (serviceError && serviceError->Is(engine::LobbyReason::LobbyNotFound)) {
        if (!IsCurrent(session)) co_return LobbyRefreshResult();
        MarkLost(session, LOBBY_LOST_REASON, "the lobby was not found on refresh");
        co_return LobbyRefreshResult(std::nullopt, false, true);
    }
    // A cancelled read is no fault of the service, so it ends without a warning.
    if (IsCancellation(error)) co_return LobbyRefreshResult();
    if (!IsLive(session)) co_return LobbyRefreshResult();
    const double now = backend->NowSeconds();
    // Limits the warnings per session, as reads may fail many times in a row during an outage.
    if (now - session->lastRefreshWarning >= LobbyRetryTimings::REFRESH_WARNING_INTERVAL) {
        session->lastRefreshWarning = now;
        engine::Log::Warning("Refreshing the lobby failed: {}", engine::ErrorMessage(error));
    }
    co_return LobbyRefreshResult(session->lobby, false, false);
}

// Reads a lobby by id without touching the session or its snapshot. Unlike the refreshes, it
// shares no running read and lets errors reach the caller.
engine::Task<engine::Lobby> LobbySessionCore::ReadLobbyAsync(std::string lobbyId) {
    const auto self = shared_from_this();
    const auto backend = backend_;
    // Remembered before the first suspension; a different number later means that the session
    // changed.
    const std::int32_t generation = generation_;
    const engine::Task<engine::Lobby> read = shared_->readPacer->RunAsync<engine::Lobby>(
        backend, [self, generation] { return !self->shutDown_ && self->generation_ == generation; },
        [backend, lobbyId] { return backend->RequestLobby(lobbyId); });
    engine::Lobby answer = co_await read;
    // The pacer's condition does not cover a change while the answer is on its way, so it is
    // checked once more and such an answer is discarded.
    if (shutDown_ || generation_ != generation)
        throw engine::TaskCanceledError("The lobby session changed during the read");
    co_return CopyLobby(answer);
}

}  // namespace vexmold
