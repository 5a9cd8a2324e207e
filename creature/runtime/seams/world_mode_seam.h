// Stand-in for the world manager's answers about the current world: its mode, whether it is a
// multiplayer world and that world's player-versus-player flag. The world manager plugs in here.
#pragma once

#include "network/world/world_types.h"

namespace vexmold {

struct WorldModeSeam {
    Mode mode = Mode::Adventure;
    bool isMultiplayer = false;
    // The multiplayer world's player-versus-player flag.
    bool enablePVP = false;

    bool IsMultiplayerMinigames() const { return isMultiplayer && mode == Mode::Minigames; }
};

}  // namespace vexmold
