/*
 * Adds the health, hunger, attack, flash and respawn components to a creature, each one only if it
 * is missing, so a repeated call adds no duplicates.
 */
#include "creature/runtime/health/creature_health_components.h"

#include "creature/runtime/health/creature_attacker.h"
#include "creature/runtime/health/creature_health.h"
#include "creature/runtime/health/creature_hunger.h"
#include "creature/runtime/health/creature_respawner.h"
#include "creature/runtime/health/damage_flash.h"
#include "engine/scene/game_object.h"

namespace vexmold {

void AddCreatureHealthComponents(engine::GameObject& creature) {
    // A component already present, for example from a prefab, stays with its settings untouched.
    if (!creature.GetComponent<CreatureHealth>()) creature.AddComponent<CreatureHealth>();
    if (!creature.GetComponent<CreatureHunger>()) creature.AddComponent<CreatureHunger>();
    if (!creature.GetComponent<CreatureAttacker>()) creature.AddComponent<CreatureAttacker>();
    if (!creature.GetComponent<DamageFlash>()) creature.AddComponent<DamageFlash>();
    if (!creature.GetComponent<CreatureRespawner>()) creature.AddComponent<CreatureRespawner>();
}

}  // namespace vexmold
