// The player-versus-player rule: whether one creature may hurt another, from the world's mode and
// flag and the minigames both creatures are in. The world manager will answer it from here.
#pragma once

namespace engine {
class GameObject;
}

namespace vexmold {

// Whether `creature` is a player's creature (its network object is a player object).
bool IsPlayerCreature(const engine::GameObject* creature);

// A missing victim, one that is not a player's creature, or a world that is not multiplayer:
// allowed. Both in a minigame: only in the same one, when it allows it. Exactly one: refused.
// Neither: the multiplayer world's flag.
bool CanDamage(const engine::GameObject* attacker, const engine::GameObject* victim);

}  // namespace vexmold
