// Puts what a player's creature needs to be hurt, to starve and to attack on a creature object:
// health, hunger, the attacker, the damage flash and the respawn key.
#pragma once

namespace engine {
class GameObject;
}

namespace vexmold {

void AddCreatureHealthComponents(engine::GameObject& creature);

}  // namespace vexmold
