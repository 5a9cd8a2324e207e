// Deleting or leaving every lobby that no session uses any more.
#include <algorithm>
#include <exception>
#include <vector>

#include "network/lobby/lobby_session_core.h"

namespace vexmold {

engine::Task<void> LobbySessionCore::CleanRetiredResourcesAsync() {
    return CleanRetiredResources(shared_, backend_);
}

engine::Task<void> LobbySessionCore::CleanRetiredResources(std::shared_ptr<LobbySharedState> shared,
                                                           std::shared_ptr<LobbyBackend> backend) {
    // Held until the coroutine ends, across every request, so no replacement can adopt a lobby
    // while it is being deleted or left.
    auto turn = co_await shared->operationLock.LockAsync();
    // A waiting replacement goes first; the clean-up at its end does the work.
    if (shared->pendingReplacements != 0) co_return;
    // A copy, because the loop below erases entries from shared->resources and would otherwise
    // invalidate its own iteration.
    std::vector<std::shared_ptr<LobbyResource>> selection;
    for (const auto& resource : shared->resources) {
        if (resource->retired) selection.push_back(resource);
    }
    for (const auto& resource : selection) {
        // Tested again after each request, as a replacement may have queued meanwhile. Entries not
        // reached stay retired for the clean-up it starts.
        if (shared->pendingReplacements != 0) co_return;
        if (!resource->retired) continue;
        std::exception_ptr error;
        try {
            if (resource->owned) {
                co_await backend->RequestDelete(resource->lobbyId);
            } else {
                co_await backend->RequestRemovePlayer(resource->lobbyId, resource->playerId);
            }
        } catch (...) {
            error = std::current_exception();
        }
        const engine::ServiceError* serviceError = engine::AsServiceError(error);
        // Either answer means there is nothing left to delete or leave, so the entry is dropped as
        // after a success.
        const bool nothingLeft = serviceError && (serviceError->Is(engine::LobbyReason::LobbyNotFound) ||
                                                  serviceError->Is(engine::LobbyReason::PlayerNotFound));
        if (!error || nothingLeft) {
            std::erase(shared->resources, resource);
        } else {
            // The entry stays in the list, still retired, so the next clean-up tries it again.
            engine::Log::Warning("Cleaning up lobby {} failed: {}", resource->lobbyId,
                                 engine::ErrorMessage(error));
        }
    }
}

}  // namespace vexmold
