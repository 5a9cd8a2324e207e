/*
 * Runs fullness as two routines on the server: Deplete drains it and then starves the creature,
 * Heal restores health while fullness is above the threshold. Hook ties them to PlayerHealth:
 * damage starts the healing cooldown, death stops both routines, and a return to life starts them
 * again. Fullness is changed through SetHunger, which stores on the authority and sends a request
 * from a client. Eating arrives as TryEatServerRpc, takes effect in Eat, and is answered by
 * AteClientRpc with a sound for the owner.
 */
#include "creature/runtime/health/creature_hunger.h"

#include <algorithm>
#include <cmath>

#include "creature/runtime/health/food.h"
#include "creature/runtime/health/player_health.h"
#include "creature/runtime/seams/world_mode_seam.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/math/random.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace vexmold {

bool CreatureHunger::RunsInThisWorld() const {
    const WorldModeSeam& world = GetRuntime().Get<WorldModeSeam>();
    return (world.mode == Mode::Adventure || world.mode == Mode::Timed) && !world.IsMultiplayerMinigames();
}

PlayerHealth* CreatureHunger::Health() const { return GetGameObject()->GetComponent<PlayerHealth>(); }

bool CreatureHunger::Alive() const {
    const PlayerHealth* health = Health();
    return health && !health->IsDead();
}

void CreatureHunger::SetHunger(float value) {
    // NaN would pass through std::clamp and make both IsEmpty and IsFull false, so it is refused
    // before anything is stored or sent.
    if (!std::isfinite(value)) {
        engine::Log::Warning("Refused a fullness of {} on '{}': not a finite number", value,
                             GetGameObject()->Name());
        return;
    }
    if (HasAuthority()) {
        // Clamped, so that "empty" is exactly 0 and the starvation branch is always reached.
        hunger.SetValue(std::clamp(value, 0.0f, 1.0f));
    } else {
        SetHungerServerRpc(value);
    }
}

// Called from Start, OnNetworkSpawn and StartHunger, because health may not be on the object at
// the first call. Without health hooked_ stays false and a later call tries again; once it is set,
// the listeners are not added twice.
void CreatureHunger::Hook() {
    if (hooked_) return;
    PlayerHealth* health = Health();
    if (!health) return;
    hooked_ = true;
    wasDead_ = health->IsDead();
    // The listeners hold a Ref and check it, since an event may fire after this component is gone.
    engine::Ref<CreatureHunger> self(this);
    health->DamageTaken.AddListener([self](float, DamageReason, const Inflicter&) {
        if (CreatureHunger* hunger = self.Get()) hunger->healCooldown_ = hunger->healFromHungerCooldown;
    });
    health->HealthChanged.AddListener([self](float current) {
        CreatureHunger* hunger = self.Get();
        if (!hunger) return;
        // HealthChanged also fires for ordinary changes, so wasDead_ is what tells a revival from
        // a heal: only a step from 0 to above 0 restarts hunger.
        const bool dead = current <= 0.0f;
        if (dead) {
            hunger->StopHunger();
        } else if (hunger->wasDead_ && hunger->IsSpawned() && hunger->IsServer() &&
                   hunger->RunsInThisWorld()) {
            hunger->StartHunger();  // back from the dead
        }
        hunger->wasDead_ = dead;
    });
}

void CreatureHunger::Start() { Hook(); }

void CreatureHunger::OnNetworkSpawn() {
    Hook();
    if (IsServer() && RunsInThisWorld()) StartHunger();
}

void CreatureHunger::StartHunger() {
    if (!HasAuthority()) {
        engine::Log::Error("Hunger of '{}' runs on the server only", GetGameObject()->Name());
        return;
    }
    Hook();
    // Old routines are stopped first, otherwise a restart would leave two loops draining at once.
    // Fullness is refilled before the new ones start, so that Deplete does not begin with a
    // starvation hit.
    StopHunger();
    SetHunger(1.0f);
    if (!Alive()) return;
    depletion_ = engine::StartRoutine(engine::Ref<engine::Behaviour>(this), Deplete());
    healing_ = engine::StartRoutine(engine::Ref<engine::Behaviour>(this), Heal());
}

void CreatureHunger::StopHunger() {
    engine::Ref<engine::Behaviour> self(this);
    engine::StopRoutine(self, depletion_);
    engine::StopRoutine(self, healing_);
    depletion_.Reset();
    healing_.Reset();
}

// Drains once a second: at the default rate of 0.0008333333 a full creature is empty after about
// 1200 seconds. Once empty, it takes healthTickDamage every healthTickRate seconds instead, and
// food leads it back to draining at the next pass.
engine::Routine CreatureHunger::Deplete() {
    while (Alive()) {
        if (!IsEmpty()) {
            if (hungerDepletionRate > 0.0f) SetHunger(hunger.Value() - hungerDepletionRate);
            co_await engine::WaitSeconds{1.0f};
        } else {
            Health()->TakeDamage(healthTickDamage, DamageReason::Hunger, Inflicter::None());
            co_await engine::WaitSeconds{healthTickRate};
        }
    }
}

engine::Routine CreatureHunger::Heal() {
    while (Alive()) {
        PlayerHealth* health = Health();
        // The comparison with the threshold is strict: at exactly 0.9 nothing heals by default.
        // Starvation hits restart the cooldown like other damage.
        if (healCooldown_ <= 0.0f && hunger.Value() > hungerHealThreshold &&
            health->Health() < health->MaxHealth()) {
            health->SetHealth(health->Health() + healthTickHeal);
        }
        co_await engine::WaitSeconds{healthTickRate};
    }
}

void CreatureHunger::Update() {
    // The cooldown counts down in Update, not in Heal, so it follows frame time whatever
    // healthTickRate is.
    if (healCooldown_ > 0.0f && HasAuthority()) {
        healCooldown_ = std::max(0.0f, healCooldown_ - GetRuntime().GetTime().DeltaTime());
    }
}

void CreatureHunger::Eat(const IFood& food) {
    if (!HasAuthority()) {
        engine::Log::Error("Eating on '{}' runs on the server only", GetGameObject()->Name());
        return;
    }
    // Fullness is tested before the meal is added, so the meal that fills the creature does not
    // heal; the next one does.
    if (IsFull()) {
        if (PlayerHealth* health = Health())
            health->SetHealth(health->Health() + food.HealRange().RandomValue(GetRuntime().Get<engine::Random>()));
    }
    SetHunger(hunger.Value() + food.HungerRange().RandomValue(GetRuntime().Get<engine::Random>()));
}

void CreatureHunger::SetHungerServerRpc(float value, engine::ServerRpcParams params) {
    if (!RunsHere<&CreatureHunger::SetHungerServerRpc>(params, value)) return;
    SetHunger(value);  // refuses what is not finite
}

void CreatureHunger::TryEatServerRpc(engine::NetworkBehaviourReference edibleRef,
                                     engine::ServerRpcParams params) {
    if (!RunsHere<&CreatureHunger::TryEatServerRpc>(params, edibleRef)) return;
    // A reference that cannot be resolved and an object that is not food both end as null here, so
    // one check covers them.
    const auto* food = dynamic_cast<const IFood*>(edibleRef.TryGet(GetNetworkManager()));
    if (!food) {
        engine::Log::Warning("Client {} asked '{}' to eat something that is not food",
                             params.receive.senderClientId, GetGameObject()->Name());
        return;
    }
    Eat(*food);
    AteClientRpc(edibleRef, engine::ClientRpcParams::To({OwnerClientId()}));
}

void CreatureHunger::AteClientRpc(engine::NetworkBehaviourReference edibleRef,
                                  engine::ClientRpcParams params) {
    if (!RunsHere<&CreatureHunger::AteClientRpc>(params, edibleRef)) return;
    const auto* food = dynamic_cast<const IFood*>(edibleRef.TryGet(GetNetworkManager()));
    if (!food || food->EatSounds().empty()) return;
    // This looks up the same AudioSource that CreatureHealth uses for damage sounds, so the two
    // replace each other's clip.
    auto* source = GetGameObject()->GetComponent<engine::AudioSource>();
    if (!source) {
        source = GetGameObject()->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
    }
    const auto& sounds = food->EatSounds();
    source->SetClip(
        sounds[static_cast<std::size_t>(GetRuntime().Get<engine::Random>().Range(0, static_cast<int>(sounds.size())))]);
    if (source->Clip() && source->IsActiveAndEnabled()) source->Play();
}

}  // namespace vexmold
