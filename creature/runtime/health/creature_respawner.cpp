/*
 * Polls the respawn key every frame and turns a press into a kill request to the server; health is
 * never changed here. Update tests ownership, then the key, then CanRespawn, whose lookups Update
 * makes on a press alone.
 */
#include "creature/runtime/health/creature_respawner.h"

#include "creature/runtime/health/creature_health.h"
#include "creature/runtime/seams/editor_seam.h"
#include "creature/runtime/seams/minigame_state_seam.h"
#include "engine/scene/game_object.h"
#include "profile/keybindings/keybind_input.h"
#include "profile/keybindings/keybindings_manager.h"

namespace vexmold {

CreatureHealth* CreatureRespawner::Health() const { return GetGameObject()->GetComponent<CreatureHealth>(); }

bool CreatureRespawner::CanRespawn() const {
    const CreatureHealth* health = Health();
    if (!health || health->IsDead()) return false;
    if (GetRuntime().Get<EditorSeam>().mode == EditorSeam::Mode::Build) return false;
    const auto minigame = GetRuntime().Get<MinigameStateSeam>().CurrentMinigameOf(GetGameObject());
    return !minigame || minigame->playing;
}

Keybind CreatureRespawner::RespawnKey() {
    if (const KeybindingsManager* manager = KeybindingsManager::Instance()) return manager->data.Respawn();
    return Keybindings{}.Respawn();
}

void CreatureRespawner::Update() {
    // An unspawned creature counts as the player's own, as there is no network owner to compare.
    const CreatureHealth* health = Health();
    // Only the local player's own creature listens to the key.
    if (!health || (health->IsSpawned() && !health->IsLocalPlayer())) return;
    if (!KeybindInput::WasPressed(GetRuntime(), RespawnKey()) || !CanRespawn()) return;
    // The kill takes the ordinary damage path, so a creature that cannot take damage at the moment
    // survives it.
    Health()->KillServerRpc(DamageReason::Suicide);
}

}  // namespace vexmold
