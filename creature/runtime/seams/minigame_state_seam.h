// Stand-in for the minigame framework's view of a creature: which minigame it plays in, whether
// that minigame lets its players hurt each other and whether it is in its playing state. The
// creature's minigame component plugs in here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {
class GameObject;
}

namespace vexmold {

struct MinigameInfo {
    std::uint64_t id = 0;  // tells one minigame from another
    bool enablePVP = false;
    bool playing = false;
};

struct MinigameStateSeam {
    // The minigame `creature` is in; empty (or unset): none.
    std::function<std::optional<MinigameInfo>(const engine::GameObject& creature)> currentMinigame;

    std::optional<MinigameInfo> CurrentMinigameOf(const engine::GameObject* creature) const {
        if (!creature || !currentMinigame) return std::nullopt;
        return currentMinigame(*creature);
    }
};

}  // namespace vexmold
