// The player's advancement: experience, unlocked body parts, patterns and maps, completed quests
// and the peaks reached. Owned and saved by the progress manager.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/save/data.h"
#include "engine/json/json_archive.h"
#include "network/world/world_types.h"

namespace vexmold {

struct Progress : Data {
    static constexpr int ExperiencePerLevel = 100;
    static constexpr int MaxLevel = 50;

    int experience = 0;
    std::vector<std::string> unlockedBodyParts;
    std::vector<std::string> unlockedPatterns;
    std::vector<std::string> completedQuests;
    std::vector<Map> unlockedMaps{Map::Island};
    std::vector<Map> reachedPeaks;

    // A negative experience (a damaged record) counts as level 0.
    int Level() const { return std::clamp(experience / ExperiencePerLevel, 0, MaxLevel); }

    void Revert() override { *this = Progress(); }
};
ENGINE_JSON_FIELDS(Progress, experience, unlockedBodyParts, unlockedPatterns, completedQuests, unlockedMaps,
                   reachedPeaks)

}  // namespace vexmold
