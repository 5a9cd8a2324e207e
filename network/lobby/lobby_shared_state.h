// What every lobby session manager of a runtime shares and what outlives each of them: the lock
// that orders lobby replacements and clean-ups, the lock of event subscriptions, the two request
// pacers, and every lobby created or joined that is not yet cleaned up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/async_lock.h"
#include "network/lobby/lobby_request_pacer.h"

namespace engine {
class Runtime;
}

namespace vexmold {

// One lobby that a player created or joined.
struct LobbyResource {
    std::string lobbyId;
    std::string playerId;
    bool owned = false;    // created and still hosted: clean-up deletes it, else leaves it
    bool retired = false;  // no session uses it: clean-up may delete or leave it
};

class LobbySharedState {
public:
    // The runtime's shared state, made on first use and never replaced.
    static std::shared_ptr<LobbySharedState> For(engine::Runtime& runtime);

    engine::AsyncLock operationLock;
    engine::AsyncLock subscriptionLock;
    std::shared_ptr<LobbyRequestPacer> readPacer = std::make_shared<LobbyRequestPacer>();
    std::shared_ptr<LobbyRequestPacer> probePacer = std::make_shared<LobbyRequestPacer>();
    std::vector<std::shared_ptr<LobbyResource>> resources;  // in insertion order
    std::int32_t pendingReplacements = 0;
};

}  // namespace vexmold
