// Stand-in for the player's creature's death handling and its spawner: what runs on the owner
// once its creature has died, to bring it back (the spawner then announces the spawn with the
// creature's maximum health). The creature loading, spawning and respawn flow plugs in here.
#pragma once

#include <functional>

namespace vexmold {

class CreatureHealth;

struct CreatureSpawnerSeam {
    // Called on the owner after its creature's Died; unset: the creature stays dead.
    std::function<void(CreatureHealth&)> respawn;
};

}  // namespace vexmold
