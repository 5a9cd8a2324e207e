// The attacks of a player's creature on the server: a bite hurts the first creature at the mouth,
// a spin each creature near the arms' ends once, a charge and a stomp each living creature once
// and knock it back. The abilities call these; until then a test triggers them.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_object_reference.h"

namespace vexmold {

class CreatureHealth;

class CreatureAttacker : public engine::NetworkBehaviour {
public:
    // Colliders one attack looks at, at most.
    static constexpr int kOverlapBufferSize = 64;

    std::vector<std::string> ignoredTags;
    std::uint32_t layerMask = 0xFFFFFFFFu;

    float biteRadius = 0.5f;
    float biteDamage = 10.0f;
    float spinRadius = 0.5f;
    float spinDamage = 10.0f;
    // In the creature's own space.
    engine::Vec3 hitOffset{0.0f, 0.0f, 1.0f};
    float hitRadius = 1.0f;
    float chargeDamage = 10.0f;
    float chargeForce = 10.0f;
    float stompDamage = 10.0f;
    float knockbackForce = 10.0f;
    float knockbackUpForce = 5.0f;

    // Each returns the creatures it hurt (server only).
    std::vector<CreatureHealth*> Bite(const engine::Vec3& mouthPosition);
    void BeginSpin() { hitThisSpin_.clear(); }
    std::vector<CreatureHealth*> SpinHit(std::span<const engine::Vec3> extremityPositions);
    void BeginCharge() { hitThisCharge_.clear(); }
    std::vector<CreatureHealth*> ChargeHit();
    std::vector<CreatureHealth*> Stomp();

    // Server → the target's owner: push the target's rigid body.
    void ApplyKnockbackClientRpc(engine::NetworkObjectReference target, engine::Vec3 force, bool killed,
                                 engine::ClientRpcParams params = {});

private:
    CreatureHealth* Self() const;
    bool RequireServer(const char* attack) const;
    // Creatures overlapping the sphere, nearest first, without ignored tags or this creature.
    std::vector<CreatureHealth*> CreaturesIn(const engine::Vec3& center, float radius) const;
    bool MayHurt(const CreatureHealth& target) const;
    void Knockback(CreatureHealth& target, const engine::Vec3& force);
    engine::Vec3 HitPoint() const;

    std::set<const void*> hitThisSpin_;
    std::set<std::uint64_t> hitThisCharge_;

    engine::RemoteCalls<CreatureAttacker> remoteCalls{
        this, engine::ClientRpc<&CreatureAttacker::ApplyKnockbackClientRpc>{}};
};

}  // namespace vexmold
