/*
 * Keeps the shared state in a slot of the runtime and hands out shared pointers, so users can
 * outlive the slot.
 */
#include "network/lobby/lobby_shared_state.h"

#include "engine/runtime/runtime.h"

namespace vexmold {

namespace {
struct LobbySharedStateSlot {
    std::shared_ptr<LobbySharedState> state = std::make_shared<LobbySharedState>();
};
}  // namespace

std::shared_ptr<LobbySharedState> LobbySharedState::For(engine::Runtime& runtime) {
    return runtime.Get<LobbySharedStateSlot>().state;
}

}  // namespace vexmold
