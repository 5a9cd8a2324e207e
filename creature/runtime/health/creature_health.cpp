/*
 * Decides how much health a creature may have and when it can be hurt, and reacts to damage and
 * death on top of PlayerHealth. Spawned fixes the maximum through the override and then fills
 * health to it; until an override exists, MaxHealth reads the constructor's statistics. OnDamaged
 * plays the sound, popup and flash, while OnDied passes the creature to the respawn function of
 * CreatureSpawnerSeam.
 */
#include "creature/runtime/health/creature_health.h"

#include <algorithm>
#include <cmath>

#include "creature/model/creature_constructor.h"
#include "creature/model/creature_template.h"
#include "creature/runtime/health/damage_flash.h"
#include "creature/runtime/health/damage_popup.h"
#include "creature/runtime/seams/cinematics_seam.h"
#include "creature/runtime/seams/creature_spawner_seam.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/math/random.h"
#include "engine/net/network_object.h"
#include "engine/physics/collider.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace vexmold {

void CreatureHealth::SetMaxHealthOverride(float value) {
    // std::clamp would let NaN through, so this check has to come first. Finite values are pulled
    // into range: 5000 becomes 1000, and 0 becomes 1, so passing 0 does not remove the override.
    if (!std::isfinite(value)) {
        engine::Log::Warning("Refused a maximum health of {} on '{}'", value, GetGameObject()->Name());
        return;
    }
    maxHealthOverride_ = std::clamp(value, kMinMaxHealthOverride, kMaxMaxHealthOverride);
}

float CreatureHealth::MaxHealth() const {
    // 0 means that no override was set; a stored override is at least 1.
    if (maxHealthOverride_ > 0.0f) return maxHealthOverride_;
    if (const CreatureConstructor* constructor = Constructor(); constructor && constructor->BoneCount() > 0) {
        return static_cast<float>(constructor->Statistics().Health());
    }
    return kUnbuiltMaxHealth;
}

bool CreatureHealth::CanTakeDamage() const {
    return PlayerHealth::CanTakeDamage() && !GetRuntime().Get<CinematicsSeam>().playing && !IsImmune.Value();
}

void CreatureHealth::Spawned(float maxHealth) {
    if (!RequireServer("Spawned")) return;
    if (!std::isfinite(maxHealth)) {
        engine::Log::Warning("Refused a spawn with a maximum health of {} on '{}'", maxHealth,
                             GetGameObject()->Name());
        return;
    }
    SetMaxHealthOverride(maxHealth);
    // Health is filled from the clamped override, not from the argument: Spawned(5000) asks for
    // 1000. The override must be set first, or the old value would be used.
    SetHealth(maxHealthOverride_);
}

void CreatureHealth::SpawnServerRpc(float maxHealth, engine::ServerRpcParams params) {
    if (!RunsHere<&CreatureHealth::SpawnServerRpc>(params, maxHealth)) return;
    Spawned(maxHealth);
}

Inflicter CreatureHealth::AsInflicter() const { return Inflicter::Of(GetNetworkObject()); }

CreatureConstructor* CreatureHealth::Constructor() const {
    return GetGameObject()->GetComponent<CreatureConstructor>();
}

void CreatureHealth::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kKillTag) || !HasAuthority()) return;
    Kill(DamageReason::Misc, Inflicter::None());
}

void CreatureHealth::OnDamaged(float amount, DamageReason, const Inflicter&) {
    // The sound is for the owner, or for a creature outside a session; the popup and the flash
    // below do not depend on ownership.
    if (!IsSpawned() || IsOwner()) PlayDamageSound();
    ShowPopup(amount);
    Flash();
}

void CreatureHealth::OnDied(DamageReason, const Inflicter&) {
    // On a spawned creature the owner alone goes on, so the peers do not each ask for a respawn.
    if (IsSpawned() && !IsOwner()) return;
    auto& spawner = GetRuntime().Get<CreatureSpawnerSeam>();
    if (spawner.respawn) spawner.respawn(*this);
}

void CreatureHealth::PlayDamageSound() {
    if (takeDamageSounds.empty()) return;
    auto* source = GetGameObject()->GetComponent<engine::AudioSource>();
    // The source is created at the first sound and found again by later ones. Play on awake is
    // off, so that playing is left to the call below.
    if (!source) {
        source = GetGameObject()->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
    }
    const int pick = GetRuntime().Get<engine::Random>().Range(0, static_cast<int>(takeDamageSounds.size()));
    source->SetClip(takeDamageSounds[static_cast<std::size_t>(pick)]);
    if (source->Clip() && source->IsActiveAndEnabled()) source->Play();
}

void CreatureHealth::ShowPopup(float amount) {
    const bool self = IsSpawned() && IsLocalPlayer();
    const auto& prefab = self ? damagePopupSelfPrefab : damagePopupOtherPrefab;
    if (!prefab) return;
    const CreatureConstructor* constructor = Constructor();
    // The popup appears at the constructor's body when there is one, otherwise at the creature's
    // own transform.
    const engine::Transform* body =
        constructor && constructor->body ? constructor->body.Get() : GetTransform();
    engine::GameObject* popup =
        engine::Instantiate(*prefab, GetRuntime(), body->Position(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* component = popup->GetComponent<DamagePopup>();
    if (!component) component = popup->AddComponent<DamagePopup>();
    component->Show(amount);
}

void CreatureHealth::Flash() {
    if (!damageMaterial) return;
    auto* flash = GetGameObject()->GetComponent<DamageFlash>();
    if (!flash) flash = GetGameObject()->AddComponent<DamageFlash>();
    flash->Flash(damageMaterial, damageTime);
}

}  // namespace vexmold
