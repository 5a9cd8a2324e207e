/*
 * Forwards the component's engine callbacks to a LobbySessionCore, which is built on first use and
 * does the work. Disabling, destroying and quitting lead to the same shut-down, which takes effect
 * once.
 */
#include "network/lobby/lobby_session_manager.h"

#include "engine/runtime/runtime.h"

namespace vexmold {

LobbySessionManager::LobbySessionManager(std::shared_ptr<LobbyBackend> backend)
    : backend_(std::move(backend)) {}

LobbySessionCore& LobbySessionManager::Core() const {
    if (!core_) {
        engine::Runtime& runtime = GetRuntime();
        if (!backend_) backend_ = std::make_shared<LobbyBackend>(runtime);
        // The move empties backend_, which is not needed again because core_ is never reset.
        core_ =
            std::make_shared<LobbySessionCore>(runtime, LobbySharedState::For(runtime), std::move(backend_));
    }
    return *core_;
}

void LobbySessionManager::Awake() {
    // The owner must be known before Start, since OnStart runs the membership loop on it.
    Core().SetOwner(engine::Ref<engine::Behaviour>(this));
    SceneSingleton::Awake();
}

void LobbySessionManager::Start() { Core().OnStart(); }

void LobbySessionManager::OnDisable() { Core().Shutdown(); }

void LobbySessionManager::OnDestroy() {
    Core().Shutdown();
    SceneSingleton::OnDestroy();
}

void LobbySessionManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) Core().CheckMembershipOnFocus();
}

void LobbySessionManager::OnApplicationPause(bool paused) {
    if (!paused) Core().CheckMembershipOnFocus();
}

void LobbySessionManager::OnApplicationQuit() { Core().Shutdown(); }

}  // namespace vexmold
