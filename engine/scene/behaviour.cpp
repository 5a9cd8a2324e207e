#include "engine/scene/behaviour.h"

#include "engine/scene/scene_host.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!awoken_ || !GetGameObject()->ActiveInHierarchy()) return;
    if (enabled) {
        RunEnable();
    } else {
        RunDisable();
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    const GameObject* object = GetGameObject();
    return enabled_ && enableCalled_ && !IsPendingDestroy() && object->ActiveInHierarchy() &&
           !object->IsDestroyedInHierarchy();
}

void Behaviour::FixedUpdate() { LeavePhase(BehaviourPhase::FixedUpdate); }
void Behaviour::Update() { LeavePhase(BehaviourPhase::Update); }
void Behaviour::LateUpdate() { LeavePhase(BehaviourPhase::LateUpdate); }
void Behaviour::LeavePhase(BehaviourPhase phase) { GetGameObject()->Host().LeavePhase(this, phase); }

void Behaviour::EngineActivate() {
    if (IsPendingDestroy()) return;
    if (!awoken_) {
        awoken_ = true;
        Awake();
    }
    if (enabled_ && GetGameObject()->ActiveInHierarchy()) RunEnable();
}

void Behaviour::EngineDeactivate() { RunDisable(); }

void Behaviour::EngineDestroy() {
    if (awoken_) OnDestroy();
}

void Behaviour::RunEnable() {
    if (enableCalled_ || IsPendingDestroy()) return;
    enableCalled_ = true;
    if (!started_ && !startQueued_) {
        startQueued_ = true;
        GetGameObject()->Host().QueueStart(this);
    }
    OnEnable();
}

void Behaviour::RunDisable() {
    if (!enableCalled_) return;
    enableCalled_ = false;
    ++disableCount_;
    OnDisable();
}

}  // namespace engine
