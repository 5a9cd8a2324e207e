// The networked health of anything that can be hurt: the server owns the value, owners ask for
// changes through server calls, and every client hears of damage and death through client calls.
#pragma once

#include <cstdint>
#include <vector>

#include "creature/runtime/health/damage_reason.h"
#include "creature/runtime/health/inflicter.h"
#include "engine/event/event.h"
#include "engine/net/network_behaviour.h"
#include "engine/runtime/runtime.h"

namespace vexmold {

class PlayerHealth : public engine::NetworkBehaviour {
public:
    static constexpr float kDefaultHealth = 100.0f;

    PlayerHealth();

    virtual float MaxHealth() const { return kDefaultHealth; }
    virtual bool CanTakeDamage() const { return health.Value() > 0.0f; }

    float Health() const { return health.Value(); }
    // On the server (or before the object is on the network) stores the value within
    // 0..MaxHealth; on a client asks the server. A value that is not finite is refused.
    void SetHealth(float value);
    float HealthFraction() const;
    void SetHealthFraction(float fraction);
    bool IsDead() const { return health.Value() <= 0.0f; }

    // Server operations; elsewhere they log an error and do nothing.
    void TakeDamage(float amount, DamageReason reason, const Inflicter& inflicter);
    void Kill(DamageReason reason, const Inflicter& inflicter);
    void Die(DamageReason reason, const Inflicter& inflicter);

    void SetHealthServerRpc(float value, engine::ServerRpcParams params = {});
    void SuicideServerRpc(engine::ServerRpcParams params = {});
    void KillServerRpc(DamageReason reason, engine::ServerRpcParams params = {});
    void TakeDamageClientRpc(float damage, DamageReason reason, Inflicter inflicter,
                             engine::ClientRpcParams params = {});
    void DieClientRpc(DamageReason reason, Inflicter inflicter, engine::ClientRpcParams params = {});

    engine::Event<float> HealthChanged;
    engine::Event<float, DamageReason, const Inflicter&> Damaged;
    // On the server, whenever TakeDamage hurts (before any death).
    engine::Event<float, DamageReason, const Inflicter&> DamageTaken;
    engine::Event<DamageReason, const Inflicter&> Dying;
    // One frame after Dying.
    engine::Event<DamageReason, const Inflicter&> Died;

    // The server decides, and so does a lone object that is not on the network.
    bool HasAuthority() const { return !IsSpawned() || IsServer(); }

protected:
    bool RequireServer(const char* operation) const;
    void OnDestroy() override;
    // Hooks for the creature's own handling, after the events.
    virtual void OnDamaged(float /*amount*/, DamageReason /*reason*/, const Inflicter& /*inflicter*/) {}
    virtual void OnDied(DamageReason /*reason*/, const Inflicter& /*inflicter*/) {}

    engine::NetworkVariable<float> health{this, kDefaultHealth};

private:
    struct PendingDeath {
        std::int64_t frame;
        DamageReason reason;
        Inflicter inflicter;
    };
    void RaiseDamaged(float amount, DamageReason reason, const Inflicter& inflicter);
    void RaiseDying(DamageReason reason, const Inflicter& inflicter);
    void RaisePendingDeaths();

    std::vector<PendingDeath> pendingDeaths_;
    engine::Runtime::HookId diedHook_ = 0;
    engine::Runtime* hookRuntime_ = nullptr;

    engine::RemoteCalls<PlayerHealth> remoteCalls{this,
                                                  engine::ServerRpc<&PlayerHealth::SetHealthServerRpc>{},
                                                  engine::ServerRpc<&PlayerHealth::SuicideServerRpc>{},
                                                  engine::ServerRpc<&PlayerHealth::KillServerRpc>{},
                                                  engine::ClientRpc<&PlayerHealth::TakeDamageClientRpc>{},
                                                  engine::ClientRpc<&PlayerHealth::DieClientRpc>{}};
};

}  // namespace vexmold
