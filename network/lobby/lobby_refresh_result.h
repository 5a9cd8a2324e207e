// The outcome of a lobby refresh, which never fails: the best known lobby, whether a read was
// made and applied, and whether the service reported the lobby gone for a current session.
#pragma once

#include <optional>
#include <utility>

#include "engine/services/lobby_types.h"

namespace vexmold {

struct LobbyRefreshResult {
    std::optional<engine::Lobby> Lobby;
    bool Succeeded = false;
    bool NotFound = false;

    LobbyRefreshResult() = default;
    LobbyRefreshResult(std::optional<engine::Lobby> lobby, bool succeeded, bool notFound)
        : Lobby(std::move(lobby)), Succeeded(succeeded), NotFound(notFound) {}
};

}  // namespace vexmold
