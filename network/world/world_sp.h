// The world record of a single-player session, built locally when the world starts.
#pragma once

#include <cstdint>
#include <optional>

#include "network/world/world_info.h"

namespace vexmold {

class WorldSP : public WorldInfo {
public:
    bool unlimited = false;

    WorldSP() = default;
    // A custom map id names the custom map (version 0).
    WorldSP(Map map, Mode mode, bool spawnNPC, bool enablePVE, bool unlimited,
            std::optional<std::uint64_t> customMapId = std::nullopt);
};

}  // namespace vexmold
