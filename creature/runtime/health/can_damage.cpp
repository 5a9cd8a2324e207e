/*
 * Decides whether one creature may hurt another by settling cases in order: the victim, the
 * world's mode, the minigames, and last the world's flag.
 */
#include "creature/runtime/health/can_damage.h"

#include "creature/runtime/seams/minigame_state_seam.h"
#include "creature/runtime/seams/world_mode_seam.h"
#include "engine/net/network_object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {

bool IsPlayerCreature(const engine::GameObject* creature) {
    if (!creature) return false;
    const auto* object = creature->GetComponent<engine::NetworkObject>();
    // A network object that is not spawned does not count as a player's, so CanDamage allows
    // hurting it.
    return object && object->IsSpawned() && object->IsPlayerObject();
}

bool CanDamage(const engine::GameObject* attacker, const engine::GameObject* victim) {
    if (!IsPlayerCreature(victim)) return true;
    // The victim is known to be non-null here, so the runtime comes from it.
    engine::Runtime& runtime = victim->GetRuntime();
    const WorldModeSeam& world = runtime.Get<WorldModeSeam>();
    if (!world.isMultiplayer) return true;
    const MinigameStateSeam& minigames = runtime.Get<MinigameStateSeam>();
    const auto attackerGame = minigames.CurrentMinigameOf(attacker);
    const auto victimGame = minigames.CurrentMinigameOf(victim);
    // With equal ids, reading the attacker's flag is enough.
    if (attackerGame && victimGame) return attackerGame->id == victimGame->id && attackerGame->enablePVP;
    if (attackerGame || victimGame) return false;
    return world.enablePVP;
}

}  // namespace vexmold
