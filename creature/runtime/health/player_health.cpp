/*
 * Applies health changes on the server and announces damage and death to the clients. TakeDamage
 * stores the lowered health, raises DamageTaken, sends the client call and, at zero, goes on to
 * Die; Kill is the same path with all remaining health as the amount. Off the network the events
 * are raised directly instead of through client calls. Dying is raised at once, while Died waits
 * in pendingDeaths_ for a frame hook in the next frame.
 */
#include "creature/runtime/health/player_health.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/net/network_object.h"
#include "engine/scene/game_object.h"

namespace vexmold {

// Listens to the network variable, so HealthChanged also fires on peers that merely receive the
// new value.
PlayerHealth::PlayerHealth() {
    health.OnValueChanged.AddListener(
        [this](const float&, const float& current) { HealthChanged.Invoke(current); });
}

void PlayerHealth::SetHealth(float value) {
    if (!std::isfinite(value)) {
        engine::Log::Warning("Refused a health of {} on '{}': not a finite number", value,
                             GetGameObject()->Name());
        return;
    }
    if (HasAuthority()) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. Reaching 0 this way does not call Die; that is left to TakeDamage.
        health.SetValue(std::clamp(value, 0.0f, std::max(0.0f, MaxHealth())));
    } else {
        SetHealthServerRpc(value);
    }
}

float PlayerHealth::HealthFraction() const {
    const float max = MaxHealth();
    // Avoids dividing by zero; the clamp below covers a maximum that has dropped under the current
    // health.
    if (max == 0.0f) return 0.0f;
    return std::clamp(health.Value() / max, 0.0f, 1.0f);
}

void PlayerHealth::SetHealthFraction(float fraction) {
    if (!std::isfinite(fraction)) {
        engine::Log::Warning("Refused a health fraction of {} on '{}'", fraction, GetGameObject()->Name());
        return;
    }
    SetHealth(std::clamp(fraction, 0.0f, 1.0f) * MaxHealth());
}

bool PlayerHealth::RequireServer(const char* operation) const {
    if (HasAuthority()) return true;
    engine::Log::Error("{} on '{}' runs on the server only", operation, GetGameObject()->Name());
    return false;
}

void PlayerHealth::TakeDamage(float amount, DamageReason reason, const Inflicter& inflicter) {
    if (!RequireServer("TakeDamage")) return;
    if (!std::isfinite(amount) || !IsValidDamageReason(reason)) {
        engine::Log::Warning("Refused damage of {} ({}) to '{}'", amount, static_cast<std::int32_t>(reason),
                             GetGameObject()->Name());
        return;
    }
    if (!CanTakeDamage()) return;
    // Health is clamped but the events carry the full amount: 250 dealt to 70 stores 0 and reports
    // 250.
    SetHealth(health.Value() - amount);
    DamageTaken.Invoke(amount, reason, inflicter);
    if (IsSpawned()) {
        TakeDamageClientRpc(amount, reason, inflicter);
    } else {
        RaiseDamaged(amount, reason, inflicter);
    }
    // Read again after the events, so a listener that raised the health has prevented the death.
    if (health.Value() <= 0.0f) Die(reason, inflicter);
}

void PlayerHealth::Kill(DamageReason reason, const Inflicter& inflicter) {
    // Passing through TakeDamage keeps its checks: a creature for which CanTakeDamage is false,
    // such as a dead one, is not killed.
    TakeDamage(health.Value(), reason, inflicter);
}

void PlayerHealth::Die(DamageReason reason, const Inflicter& inflicter) {
    if (!RequireServer("Die")) return;
    if (IsSpawned()) {
        engine::NetworkObject* object = GetNetworkObject();
        // Death takes a rider off its carrier before the clients hear of it; true keeps its world
        // position.
        if (object && object->ParentNetworkObject()) object->TryRemoveParent(true);
        DieClientRpc(reason, inflicter);
    } else {
        RaiseDying(reason, inflicter);
    }
}

void PlayerHealth::SetHealthServerRpc(float value, engine::ServerRpcParams params) {
    if (!RunsHere<&PlayerHealth::SetHealthServerRpc>(params, value)) return;
    if (!std::isfinite(value)) {
        engine::Log::Warning("Refused a health of {} from client {} on '{}'", value,
                             params.receive.senderClientId, GetGameObject()->Name());
        return;
    }
    SetHealth(value);
}

void PlayerHealth::SuicideServerRpc(engine::ServerRpcParams params) {
    if (!RunsHere<&PlayerHealth::SuicideServerRpc>(params)) return;
    Kill(DamageReason::Suicide, Inflicter::None());
}

void PlayerHealth::KillServerRpc(DamageReason reason, engine::ServerRpcParams params) {
    if (!RunsHere<&PlayerHealth::KillServerRpc>(params, reason)) return;
    if (!IsValidDamageReason(reason)) {
        engine::Log::Warning("Refused a kill with the unknown reason {} from client {} on '{}'",
                             static_cast<std::int32_t>(reason), params.receive.senderClientId,
                             GetGameObject()->Name());
        return;
    }
    Kill(reason, Inflicter::None());
}

void PlayerHealth::TakeDamageClientRpc(float damage, DamageReason reason, Inflicter inflicter,
                                       engine::ClientRpcParams params) {
    if (!RunsHere<&PlayerHealth::TakeDamageClientRpc>(params, damage, reason, inflicter)) return;
    if (!std::isfinite(damage) || !IsValidDamageReason(reason)) {
        engine::Log::Warning("Ignored a damage call of {} ({}) on '{}'", damage,
                             static_cast<std::int32_t>(reason), GetGameObject()->Name());
        return;
    }
    RaiseDamaged(damage, reason, inflicter);
}

void PlayerHealth::DieClientRpc(DamageReason reason, Inflicter inflicter, engine::ClientRpcParams params) {
    if (!RunsHere<&PlayerHealth::DieClientRpc>(params, reason, inflicter)) return;
    if (!IsValidDamageReason(reason)) {
        engine::Log::Warning("Ignored a death call with the unknown reason {} on '{}'",
                             static_cast<std::int32_t>(reason), GetGameObject()->Name());
        return;
    }
    RaiseDying(reason, inflicter);
}

void PlayerHealth::RaiseDamaged(float amount, DamageReason reason, const Inflicter& inflicter) {
    Damaged.Invoke(amount, reason, inflicter);
    OnDamaged(amount, reason, inflicter);
}

void PlayerHealth::RaiseDying(DamageReason reason, const Inflicter& inflicter) {
    Dying.Invoke(reason, inflicter);
    // A frame hook, not a routine: the death handling may deactivate the object on Dying.
    pendingDeaths_.push_back({GetRuntime().GetTime().FrameCount(), reason, inflicter});
    // One hook serves all waiting deaths; the runtime is remembered because the hook must be
    // removed from the one it was added to.
    if (diedHook_ == 0) {
        hookRuntime_ = &GetRuntime();
        engine::Ref<PlayerHealth> self(this);
        // The hook holds a Ref, not this, so a call after the object is gone does nothing.
        diedHook_ = hookRuntime_->AddFrameHook(engine::FramePhase::Update, [self] {
            if (PlayerHealth* alive = self.Get()) alive->RaisePendingDeaths();
        });
    }
}

void PlayerHealth::RaisePendingDeaths() {
    const std::int64_t frame = GetRuntime().GetTime().FrameCount();
    std::vector<PendingDeath> due;
    std::erase_if(pendingDeaths_, [&](const PendingDeath& pending) {
        // A death recorded in frame 10 stays while the frame is 10 and is raised in frame 11,
        // whichever part of the frame recorded it.
        if (pending.frame >= frame) return false;
        due.push_back(pending);
        return true;
    });
    // Unhooked before the events, so that a listener that causes a new death registers a fresh
    // hook.
    if (pendingDeaths_.empty() && diedHook_ != 0) {
        hookRuntime_->RemoveFrameHook(std::exchange(diedHook_, 0));
    }
    for (const PendingDeath& death : due) {
        Died.Invoke(death.reason, death.inflicter);
        OnDied(death.reason, death.inflicter);
    }
}

void PlayerHealth::OnDestroy() {
    // Deaths still waiting are dropped with the object, so Died is not raised for them.
    if (diedHook_ != 0) hookRuntime_->RemoveFrameHook(std::exchange(diedHook_, 0));
    engine::NetworkBehaviour::OnDestroy();
}

}  // namespace vexmold
