#include "network/lobby/lobby_session_manager.h"

#include "engine/runtime/runtime.h"

namespace vexmold {

LobbySessionManager::LobbySessionManager(std::shared_ptr<LobbyBackend> backend) {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (!backend) backend = std::make_shared<LobbyBackend>(runtime);
    core_ = std::make_shared<LobbySessionCore>(runtime, LobbySharedState::For(runtime), std::move(backend));
}

void LobbySessionManager::Awake() {
    core_->SetOwner(engine::Ref<engine::Behaviour>(this));
    SceneSingleton::Awake();
}

void LobbySessionManager::Start() { core_->OnStart(); }

void LobbySessionManager::OnDisable() { core_->Shutdown(); }

void LobbySessionManager::OnDestroy() {
    core_->Shutdown();
    SceneSingleton::OnDestroy();
}

void LobbySessionManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) core_->CheckMembershipOnFocus();
}

void LobbySessionManager::OnApplicationPause(bool paused) {
    if (!paused) core_->CheckMembershipOnFocus();
}

void LobbySessionManager::OnApplicationQuit() { core_->Shutdown(); }

}  // namespace vexmold
