/*
 * Fills a single-player world record from its start options.
 */
#include "network/world/world_sp.h"

namespace vexmold {

WorldSP::WorldSP(Map map, Mode worldMode, bool spawnNpc, bool enablePve, bool unlimitedMode,
                 std::optional<std::uint64_t> customMapId)
    : unlimited(unlimitedMode) {
    mapName = std::string(MapName(map));
    mode = worldMode;
    spawnNPC = spawnNpc;
    enablePVE = enablePve;
    // Without an id customMap stays empty, even for Map::Custom.
    if (customMapId) customMap = RequiredModData(*customMapId);
}

}  // namespace vexmold
