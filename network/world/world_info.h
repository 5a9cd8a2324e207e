// The common part of a world record: which mode and map a session plays, its NPC options, the
// spawn point and the custom content it needs. WorldSP and WorldMP derive it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/world/required_mod_data.h"
#include "network/world/world_types.h"

namespace vexmold {

class WorldInfo {
public:
    // Map display names are looked up under this prefix and the map name, in lower case.
    static constexpr const char* MAP_NAME_KEY_PREFIX = "map.";

    virtual ~WorldInfo() = default;

    Mode mode = Mode::Adventure;
    bool enablePVE = false;
    bool spawnNPC = false;
    std::string mapName;
    std::int32_t spawnPoint = 0;
    std::optional<RequiredModData> customMap;
    std::vector<RequiredModData> customBodyParts;
    std::vector<RequiredModData> customPatterns;

    bool IsAdventure() const { return mode == Mode::Adventure; }
    bool IsTimed() const { return mode == Mode::Timed; }
    bool IsCreativeOrMinigames() const { return mode == Mode::Creative || mode == Mode::Minigames; }
    bool IsCustomMap() const { return mapName == MapName(Map::Custom); }
    bool RequiresMods() const { return IsCustomMap() || !customBodyParts.empty() || !customPatterns.empty(); }

    // The map's localised name when the string table has one, else the map name itself.
    virtual std::string GetDisplayName() const;

protected:
    WorldInfo() = default;
    WorldInfo(const WorldInfo&) = default;
    WorldInfo& operator=(const WorldInfo&) = default;
};

}  // namespace vexmold
