/*
 * Finds creatures around a point with a sphere query and damages them, adding a push for a charge
 * or a stomp. Bite, SpinHit, ChargeHit and Stomp share one path: RequireServer admits the call,
 * CreaturesIn collects targets, MayHurt asks CanDamage, then TakeDamage and, for the last two,
 * Knockback follow. Spins and charges remember whom they reached in hitThisSpin_ and
 * hitThisCharge_, so BeginSpin or BeginCharge must run before a new one, or earlier targets are
 * skipped. Between spawned creatures the push goes by client RPC to the target's owner.
 */
#include "creature/runtime/health/creature_attacker.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "creature/runtime/health/can_damage.h"
#include "creature/runtime/health/creature_health.h"
#include "engine/log/log.h"
#include "engine/net/network_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace vexmold {

namespace {
// One buffer for every attack: they run one at a time on the main thread.
std::array<engine::Collider*, CreatureAttacker::kOverlapBufferSize> overlapBuffer;

bool IsFinite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Key under which hitThisCharge_ remembers a target: the network object id while it is spawned,
// otherwise its address, since there is no id to use.
std::uint64_t ChargeKey(const CreatureHealth& target) {
    if (target.IsSpawned()) return target.NetworkObjectId();
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&target));
}
}  // namespace

CreatureHealth* CreatureAttacker::Self() const { return GetGameObject()->GetComponent<CreatureHealth>(); }

// An attacker that is not spawned passes too, so attacks also work without a network session. A
// spawned one off the server logs an error and the attack returns an empty list.
bool CreatureAttacker::RequireServer(const char* attack) const {
    if (!IsSpawned() || IsServer()) return true;
    engine::Log::Error("The {} of '{}' runs on the server only", attack, GetGameObject()->Name());
    return false;
}

std::vector<CreatureHealth*> CreatureAttacker::CreaturesIn(const engine::Vec3& center, float radius) const {
    engine::QueryFilter filter;
    filter.layerMask = layerMask;
    filter.triggers = engine::QueryTriggerInteraction::Ignore;
    const int count =
        engine::PhysicsWorld::Of(GetRuntime()).OverlapSphere(center, radius, overlapBuffer, filter);
    const CreatureHealth* self = Self();
    std::vector<CreatureHealth*> found;
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = overlapBuffer[static_cast<std::size_t>(i)];
        // The slot is emptied before any of the skips below, so the static buffer keeps no pointer
        // to a collider that may be destroyed after this attack.
        overlapBuffer[static_cast<std::size_t>(i)] = nullptr;
        if (!collider) continue;
        const engine::GameObject* object = collider->GetGameObject();
        // The tag compared is that of the object holding the collider, not of the creature found
        // above it, so a single body part can be ignored by its tag.
        if (std::find(ignoredTags.begin(), ignoredTags.end(), object->Tag()) != ignoredTags.end()) continue;
        auto* creature = object->GetComponentInParent<CreatureHealth>();
        if (!creature || creature == self) continue;
        // A creature with several colliders in the sphere turns up once per collider. Adding it
        // once keeps a single attack from hurting it repeatedly, and keeps the order of the query.
        if (std::find(found.begin(), found.end(), creature) == found.end()) found.push_back(creature);
    }
    return found;
}

bool CreatureAttacker::MayHurt(const CreatureHealth& target) const {
    return CanDamage(GetGameObject(), target.GetGameObject());
}

std::vector<CreatureHealth*> CreatureAttacker::Bite(const engine::Vec3& mouthPosition) {
    if (!RequireServer("bite")) return {};
    const auto creatures = CreaturesIn(mouthPosition, biteRadius);
    if (creatures.empty()) return {};
    // The nearest creature takes the bite, even when the rule spares it.
    CreatureHealth* target = creatures.front();
    // A spared first creature ends the bite: no other creature in the sphere is tried.
    if (!MayHurt(*target)) return {};
    target->TakeDamage(biteDamage, DamageReason::Bite, Self() ? Self()->AsInflicter() : Inflicter::None());
    return {target};
}

std::vector<CreatureHealth*> CreatureAttacker::SpinHit(std::span<const engine::Vec3> extremityPositions) {
    if (!RequireServer("spin")) return {};
    std::vector<CreatureHealth*> hurt;
    const Inflicter inflicter = Self() ? Self()->AsInflicter() : Inflicter::None();
    for (const engine::Vec3& position : extremityPositions) {
        for (CreatureHealth* target : CreaturesIn(position, spinRadius)) {
            // The target is recorded before MayHurt is asked, so a spared creature is not asked
            // about again during this spin. The set also spans the positions: a creature near two
            // of them is hurt once.
            if (!hitThisSpin_.insert(target).second) continue;
            if (!MayHurt(*target)) continue;
            target->TakeDamage(spinDamage, DamageReason::Spin, inflicter);
            hurt.push_back(target);
        }
    }
    return hurt;
}

engine::Vec3 CreatureAttacker::HitPoint() const {
    // The offset is rotated but not scaled. With the default offset (0, 0, 1), an unrotated
    // creature at (2, 0, 0) hits around (2, 0, 1).
    const engine::Transform* transform = GetTransform();
    return transform->Position() + transform->Rotation() * hitOffset;
}

std::vector<CreatureHealth*> CreatureAttacker::ChargeHit() {
    if (!RequireServer("charge")) return {};
    std::vector<CreatureHealth*> hurt;
    const Inflicter inflicter = Self() ? Self()->AsInflicter() : Inflicter::None();
    for (CreatureHealth* target : CreaturesIn(HitPoint(), hitRadius)) {
        // The dead are left out before they are recorded, so a creature that is alive again later
        // in the same charge can still be hit.
        if (target->IsDead() || hitThisCharge_.contains(ChargeKey(*target))) continue;
        hitThisCharge_.insert(ChargeKey(*target));
        if (!MayHurt(*target)) continue;
        target->TakeDamage(chargeDamage, DamageReason::Charged, inflicter);
        Knockback(*target, GetTransform()->Forward() * chargeForce);
        hurt.push_back(target);
    }
    return hurt;
}

std::vector<CreatureHealth*> CreatureAttacker::Stomp() {
    if (!RequireServer("stomp")) return {};
    std::vector<CreatureHealth*> hurt;
    const Inflicter inflicter = Self() ? Self()->AsInflicter() : Inflicter::None();
    const engine::Vec3 origin = GetTransform()->Position();
    for (CreatureHealth* target : CreaturesIn(HitPoint(), hitRadius)) {
        if (target->IsDead() || !MayHurt(*target)) continue;
        target->TakeDamage(stompDamage, DamageReason::Stomp, inflicter);
        // The push is levelled before it is normalised, so height differences do not weaken it.
        // From the origin to a target at (3, 2, 4), away becomes (3, 0, 4), then (0.6, 0, 0.8),
        // and the default forces give (6, 5, 8). A target straight above or below leaves no
        // direction to divide by, so the attacker's forward is used.
        engine::Vec3 away = target->GetTransform()->Position() - origin;
        away.y = 0.0f;
        const float length = glm::length(away);
        away = length > 1e-6f ? away / length : GetTransform()->Forward();
        Knockback(*target, away * knockbackForce + engine::Vec3(0.0f, knockbackUpForce, 0.0f));
        hurt.push_back(target);
    }
    return hurt;
}

void CreatureAttacker::Knockback(CreatureHealth& target, const engine::Vec3& force) {
    if (!IsFinite(force)) return;
    const bool killed = target.IsDead();
    if (target.IsSpawned() && IsSpawned()) {
        ApplyKnockbackClientRpc(engine::NetworkObjectReference(target.GetNetworkObject()), force, killed,
                                engine::ClientRpcParams::To({target.OwnerClientId()}));
    } else if (auto* body = target.GetGameObject()->GetComponent<engine::Rigidbody>()) {
        body->AddForce(force, engine::ForceMode::Impulse);
    }
}

void CreatureAttacker::ApplyKnockbackClientRpc(engine::NetworkObjectReference target, engine::Vec3 force,
                                               bool killed, engine::ClientRpcParams params) {
    if (!RunsHere<&CreatureAttacker::ApplyKnockbackClientRpc>(params, target, force, killed)) return;
    if (!IsFinite(force)) {
        engine::Log::Warning("Ignored a knock-back that is not finite on '{}'", GetGameObject()->Name());
        return;
    }
    engine::NetworkObject* object = target.TryGet(GetNetworkManager());
    if (!object || !object->IsOwner()) return;
    if (auto* body = object->GetGameObject()->GetComponent<engine::Rigidbody>()) {
        body->AddForce(force, engine::ForceMode::Impulse);
    }
}

}  // namespace vexmold
