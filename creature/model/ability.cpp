/*
 * Runs an ability through setup, optional preparation, use and cooldown, leaving the effects to
 * the virtual hooks.
 */
#include "creature/model/ability.h"

#include "engine/runtime/runtime.h"

namespace vexmold {

bool Ability::CanPerform() const {
    const engine::Behaviour* owner = owner_.Get();
    if (!owner) return false;
    if (owner->GetRuntime().Get<CinematicPlayback>().playing) return false;
    return owner->Enabled();
}

void Ability::Setup(engine::Behaviour* owner) {
    owner_ = owner;
    ResetState();
    // Runs last, so an override finds the owner stored and the state cleared.
    OnSetup();
}

void Ability::ResetState() {
    cooldownTimeLeft_ = 0.0f;
    prepared_ = false;
}

bool Ability::TryPrepare() {
    if (cooldownTimeLeft_ > 0.0f) return false;
    if (!CanPerform()) return false;
    OnPrepare();
    prepared_ = true;
    return true;
}

bool Ability::TryPerform() {
    if (cooldownTimeLeft_ > 0.0f) return false;
    if (!CanPerform() || (prepare && !prepared_)) return false;
    OnPerform();
    prepared_ = false;
    cooldownTimeLeft_ = cooldown;
    return true;
}

void Ability::Tick(float deltaTime) {
    if (cooldownTimeLeft_ > 0.0f) {
        // May dip below zero for one tick: 0.05 left minus 0.1 gives -0.05, and the next tick sets
        // 0.
        cooldownTimeLeft_ -= deltaTime;
    } else {
        cooldownTimeLeft_ = 0.0f;
    }
}

}  // namespace vexmold
