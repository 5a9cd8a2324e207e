// The health of a creature: its maximum from its statistics (or an override set at spawn), immunity
// and cinematics that stop damage, the damage feedback on every peer, the kill trigger, and the
// respawn hand-off once the owner's creature has died.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "creature/runtime/health/player_health.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics/collision.h"
#include "engine/render/material.h"
#include "engine/scene/prefab.h"

namespace vexmold {

class CreatureConstructor;

class CreatureHealth : public PlayerHealth, public engine::ICollisionHandler {
public:
    // A creature touching a trigger with this tag is killed.
    static constexpr const char* kKillTag = "Kill";
    static constexpr float kMinMaxHealthOverride = 1.0f;
    static constexpr float kMaxMaxHealthOverride = 1000.0f;
    // Maximum health of a creature without a built body.
    static constexpr float kUnbuiltMaxHealth = 1000.0f;

    std::vector<engine::AudioClipPtr> takeDamageSounds;
    float damageTime = 0.1f;
    std::shared_ptr<engine::Material> damageMaterial;
    std::shared_ptr<const engine::Prefab> damagePopupSelfPrefab;
    std::shared_ptr<const engine::Prefab> damagePopupOtherPrefab;

    // Written by the owner; while set, no damage is taken.
    engine::NetworkVariable<bool> IsImmune{
        this, false, {.write = engine::NetworkVariableWritePermission::Owner}};

    float MaxHealthOverride() const { return maxHealthOverride_; }
    // Within 1..1000; a value that is not finite is refused.
    void SetMaxHealthOverride(float value);

    float MaxHealth() const override;
    bool CanTakeDamage() const override;

    // Server: the spawner's announcement; the maximum health becomes `maxHealth` and so does health.
    void Spawned(float maxHealth);
    // Owner → server: the spawner's announcement with the creature's maximum health.
    void SpawnServerRpc(float maxHealth, engine::ServerRpcParams params = {});

    // The inflicter this creature produces when it hurts another.
    Inflicter AsInflicter() const;
    CreatureConstructor* Constructor() const;

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnDamaged(float amount, DamageReason reason, const Inflicter& inflicter) override;
    void OnDied(DamageReason reason, const Inflicter& inflicter) override;

private:
    void PlayDamageSound();
    void ShowPopup(float amount);
    void Flash();

    float maxHealthOverride_ = 0.0f;

    engine::RemoteCalls<CreatureHealth> creatureCalls{this,
                                                      engine::ServerRpc<&CreatureHealth::SpawnServerRpc>{}};
};

}  // namespace vexmold
