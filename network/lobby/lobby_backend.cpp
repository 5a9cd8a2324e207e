/*
 * Gives the lobby session its clock, timers, random numbers, player id and lobby service calls,
 * all taken from one runtime. Requests go through a shared guard, so a missing service or an
 * immediate exception reaches the caller as a failed task, and callers handle one kind of failure.
 * Reports of a lost lobby go the other way, to the connection manager link, which carries out the
 * leave. The runtime is held by raw pointer and must outlive this object.
 */
#include "network/lobby/lobby_backend.h"

#include <random>

#include "core/notice/notifier.h"
#include "core/text/text_utility.h"
#include "engine/log/log.h"
#include "engine/net/network_manager.h"
#include "engine/routine/task_scheduler.h"
#include "engine/runtime/runtime.h"
#include "engine/services/online_services.h"
#include "engine/services/service_error.h"
#include "network/lobby/connection_manager_link.h"
#include "network/lobby/lobby_session_core.h"

namespace vexmold {

LobbyBackend::LobbyBackend(engine::Runtime& runtime) : runtime_(&runtime), random_(std::random_device{}()) {}

std::int32_t LobbyBackend::NextRandom(std::int32_t min, std::int32_t maxExclusive) {
    // An empty or reversed range yields min, because the distribution below requires its lower
    // bound not to exceed its upper one.
    if (maxExclusive <= min) return min;
    // The distribution includes its upper bound, hence the minus one: (3, 6) gives 3, 4 or 5. The
    // subtraction cannot overflow, since maxExclusive is greater than min here.
    return std::uniform_int_distribution<std::int32_t>(min, maxExclusive - 1)(random_);
}

double LobbyBackend::NowSeconds() { return runtime_->GetTime().RealtimeSinceStartup(); }

engine::Task<void> LobbyBackend::Delay(std::int32_t milliseconds) {
    // Zero and negative delays finish at once, without a timer.
    if (milliseconds <= 0) return engine::Task<void>::Completed();
    engine::TaskSource<void> source;
    // The callback holds its own copy of the source, so it can complete the task after this method
    // has returned. Dividing by 1000.0 keeps fractions: 250 ms becomes 0.25 s, where integer
    // division would give 0.
    runtime_->Get<engine::TaskScheduler>().AddTimer(
        milliseconds / 1000.0, [source] { source.SetResult(); }, source.StatePointer());
    return source.GetTask();
}

std::string LobbyBackend::LocalPlayerId() {
    const auto* authentication = runtime_->Get<engine::OnlineServices>().Authentication();
    // An empty id stands for a missing authentication service, so callers must not take it for a
    // player.
    return authentication ? authentication->PlayerId() : std::string();
}

bool LobbyBackend::IsRunning() { return !runtime_->QuitRequested(); }

bool LobbyBackend::IsOnline() {
    const IConnectionManagerLink* link = IConnectionManagerLink::In(*runtime_);
    return link && link->IsOnline();
}

bool LobbyBackend::IsHost() {
    const engine::NetworkManager* network = runtime_->Find<engine::NetworkManager>();
    return network && network->IsHost();
}

// Throws when the service is missing, so the request methods call it inside the guarded lambda and
// not before it.
engine::ILobbyService& LobbyBackend::Lobbies() const {
    engine::ILobbyService* lobbies = runtime_->Get<engine::OnlineServices>().Lobby();
    if (!lobbies) {
        throw engine::ServiceError::Unavailable(engine::ServiceId::Lobby, "no lobby service is installed");
    }
    return *lobbies;
}

namespace {
// A call on a missing service fails as its task, like any other service failure.
template <class T, class Call>
engine::Task<T> Guarded(Call call) {
    // Covers both a throw from Lobbies() and one from the service call itself; a failure after the
    // task is returned stays in that task. The call runs before this function returns, which is
    // why the lambdas may capture their arguments by reference.
    try {
        return call();
    } catch (...) {
        return engine::Task<T>::FromError(std::current_exception());
    }
}
}  // namespace

engine::Task<engine::Lobby> LobbyBackend::RequestCreate(const std::string& lobbyName, std::int32_t maxPlayers,
                                                        const engine::CreateLobbyOptions& options) {
    return Guarded<engine::Lobby>([&] { return Lobbies().CreateLobbyAsync(lobbyName, maxPlayers, options); });
}

engine::Task<engine::Lobby> LobbyBackend::RequestJoinById(const std::string& lobbyId,
                                                          const engine::JoinLobbyOptions& options) {
    return Guarded<engine::Lobby>([&] { return Lobbies().JoinLobbyByIdAsync(lobbyId, options); });
}

engine::Task<engine::Lobby> LobbyBackend::RequestJoinByCode(const std::string& lobbyCode,
                                                            const engine::JoinLobbyOptions& options) {
    return Guarded<engine::Lobby>([&] { return Lobbies().JoinLobbyByCodeAsync(lobbyCode, options); });
}

engine::Task<engine::Lobby> LobbyBackend::RequestLobby(const std::string& lobbyId) {
    return Guarded<engine::Lobby>([&] { return Lobbies().GetLobbyAsync(lobbyId); });
}

engine::Task<engine::Lobby> LobbyBackend::RequestReconnect(const std::string& lobbyId) {
    return Guarded<engine::Lobby>([&] { return Lobbies().ReconnectToLobbyAsync(lobbyId); });
}

engine::Task<std::shared_ptr<engine::ILobbyEvents>> LobbyBackend::RequestSubscription(
    const std::string& lobbyId, std::shared_ptr<engine::LobbyEventCallbacks> callbacks) {
    // The callbacks can be moved out because the guard runs this lambda exactly once.
    return Guarded<std::shared_ptr<engine::ILobbyEvents>>(
        [&] { return Lobbies().SubscribeToLobbyEventsAsync(lobbyId, std::move(callbacks)); });
}

engine::Task<void> LobbyBackend::RequestDelete(const std::string& lobbyId) {
    return Guarded<void>([&] { return Lobbies().DeleteLobbyAsync(lobbyId); });
}

engine::Task<void> LobbyBackend::RequestRemovePlayer(const std::string& lobbyId,
                                                     const std::string& playerId) {
    return Guarded<void>([&] { return Lobbies().RemovePlayerAsync(lobbyId, playerId); });
}

engine::Task<void> LobbyBackend::RequestHeartbeat(const std::string& lobbyId) {
    return Guarded<void>([&] { return Lobbies().SendHeartbeatPingAsync(lobbyId); });
}

void LobbyBackend::ReportLobbyLost(const std::string& reason) {
    // Localize is given no runtime, so this object's runtime is made current before any text is
    // built.
    engine::Runtime::Scope scope(*runtime_);
    std::string message;
    if (IsHost()) {
        // The host is told apart by reason: the host-lost reason has its own message, and any
        // other reason means the lobby is gone. Other players get one localized text for every
        // reason.
        message = reason == LobbySessionCore::HOST_LOST_REASON ? HOST_LOST_MESSAGE : HOST_LOBBY_GONE_MESSAGE;
    } else {
        message = TextUtility::Localize(LOBBY_LOST_MESSAGE_KEY);
    }
    IConnectionManagerLink* link = IConnectionManagerLink::In(*runtime_);
    if (!link) {
        engine::Log::Warning("A lost lobby cannot be reported: no connection manager is linked");
        return;
    }
    // Set before either way of leaving, so the code is already in place when the leave begins.
    link->SetLastDisconnectCode(reason);
    if (link->HasManager()) {
        link->LeaveWithMessage(message);
        return;
    }
    // The callback captures the runtime pointer and a copy of the message rather than this object,
    // so it does not need the backend to exist when it runs. It may run after the outer scope has
    // ended, so it enters a scope of its own.
    engine::Runtime* runtime = runtime_;
    link->LeaveWithoutSession([runtime, message] {
        engine::Runtime::Scope inner(*runtime);
        INotifier::Notify(runtime, TextUtility::Localize(LOBBY_LOST_TITLE_KEY), message);
    });
}

}  // namespace vexmold
