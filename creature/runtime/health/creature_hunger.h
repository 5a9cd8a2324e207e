// A creature's fullness, from 1 (full) to 0 (starving): on the server it drains over time, starves
// the creature when empty and heals it while nearly full; eating fills it.
#pragma once

#include "creature/runtime/health/damage_reason.h"
#include "creature/runtime/health/inflicter.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_object_reference.h"
#include "engine/routine/routine.h"

namespace vexmold {

class IFood;
class PlayerHealth;

class CreatureHunger : public engine::NetworkBehaviour {
public:
    float hungerHealThreshold = 0.9f;
    float hungerDepletionRate = 0.0008333333f;
    float healthTickRate = 1.0f;
    float healthTickDamage = 5.0f;
    float healthTickHeal = 10.0f;
    float healFromHungerCooldown = 10.0f;

    // Written by the server; 0..1.
    engine::NetworkVariable<float> hunger{this, 1.0f};

    float Hunger() const { return hunger.Value(); }
    bool IsEmpty() const { return hunger.Value() <= 0.0f; }
    bool IsFull() const { return hunger.Value() >= 1.0f; }
    // On the server stores the value within 0..1, on a client asks the server; not-finite is refused.
    void SetHunger(float value);
    float HealCooldown() const { return healCooldown_; }
    bool IsRunning() const { return depletion_.IsRunning() || healing_.IsRunning(); }
    // Whether the world's mode lets hunger run.
    bool RunsInThisWorld() const;

    // Server: fills up from the routines' start and runs them while the creature lives.
    void StartHunger();
    void StopHunger();
    // Server: what eating `food` does.
    void Eat(const IFood& food);

    void SetHungerServerRpc(float value, engine::ServerRpcParams params = {});
    void TryEatServerRpc(engine::NetworkBehaviourReference edibleRef, engine::ServerRpcParams params = {});
    void AteClientRpc(engine::NetworkBehaviourReference edibleRef, engine::ClientRpcParams params = {});

protected:
    void Start() override;
    void Update() override;
    void OnNetworkSpawn() override;

private:
    bool HasAuthority() const { return !IsSpawned() || IsServer(); }
    PlayerHealth* Health() const;
    bool Alive() const;
    engine::Routine Deplete();
    engine::Routine Heal();
    void Hook();

    engine::RoutineHandle depletion_;
    engine::RoutineHandle healing_;
    float healCooldown_ = 0.0f;
    bool hooked_ = false;
    bool wasDead_ = false;

    engine::RemoteCalls<CreatureHunger> remoteCalls{this,
                                                    engine::ServerRpc<&CreatureHunger::SetHungerServerRpc>{},
                                                    engine::ServerRpc<&CreatureHunger::TryEatServerRpc>{},
                                                    engine::ClientRpc<&CreatureHunger::AteClientRpc>{}};
};

}  // namespace vexmold
