// The lobby a player is in and everything that runs for it: the private snapshot, the member it
// speaks for, the generation it was adopted under, its resource, and the tasks and routines of
// its reads, membership checks, heartbeats and event subscription.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/event/event.h"
#include "engine/routine/routine.h"
#include "engine/routine/task.h"
#include "engine/services/lobby_service.h"
#include "engine/services/lobby_types.h"
#include "network/lobby/lobby_refresh_result.h"
#include "network/lobby/lobby_shared_state.h"

namespace vexmold {

// One adopted session's subscription to its lobby's events; a new one replaces it only after a
// disposed-object error.
struct LobbyEventsSubscription {
    // Identifies the service handles that belong to this record.
    std::shared_ptr<engine::LobbyEventCallbacks> callbacks = std::make_shared<engine::LobbyEventCallbacks>();
    std::shared_ptr<engine::ILobbyEvents> events;
    engine::LobbyConnectionState connectionState = engine::LobbyConnectionState::None;
    std::int32_t disconnectCount = 0;  // unsubscribed and error reports
    bool detached = false;             // the handlers are removed; the record is finished
    engine::Task<void> runTask;
    engine::ListenerId onLobbyChanged = 0;
    engine::ListenerId onKicked = 0;
    engine::ListenerId onStateChanged = 0;
};

struct LobbySession {
    static constexpr double NEVER = -std::numeric_limits<double>::infinity();

    engine::Lobby lobby;  // replaced only by a newer snapshot
    std::string playerId;
    std::int32_t generation = 0;
    std::shared_ptr<LobbyResource> resource;
    bool retired = false;
    bool lost = false;
    double recoveryNotBefore = 0.0;
    engine::Task<void> recoveryTask;
    engine::Task<void> probeTask;
    engine::Task<LobbyRefreshResult> refreshTask;
    engine::Task<void> hintsTask;
    std::int32_t hintCount = 0;
    std::shared_ptr<LobbyEventsSubscription> subscription;
    engine::RoutineHandle heartbeatRoutine;
    bool heartbeatWarned = false;
    double lastRefreshWarning = NEVER;
    double lastReadTime = NEVER;
};

}  // namespace vexmold
