/*
 * Turns a hard enough collision into damage on the creature that was hit.
 */
#include "creature/runtime/health/damaging_object.h"

#include "creature/runtime/health/creature_health.h"
#include "engine/scene/game_object.h"

namespace vexmold {

void DamagingObject::OnCollisionEnter(const engine::Collision& collision) {
    if (glm::length(collision.relativeVelocity) < thresholdSpeed) return;
    engine::GameObject* other = collision.GetGameObject();
    // The part that was hit may lie below the object that carries the health.
    auto* health = other ? other->GetComponentInParent<CreatureHealth>() : nullptr;
    // Without authority TakeDamage would log an error.
    if (!health || !health->HasAuthority()) return;
    health->TakeDamage(damageAmount, DamageReason::Misc, Inflicter::None());
}

}  // namespace vexmold
