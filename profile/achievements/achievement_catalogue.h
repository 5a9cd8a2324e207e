// The built-in achievements and leaderboards, described as data; achievement icons are drawn
// from pattern parameters (a bright one for unlocked, a grey one for locked). A broken entry is
// reported with its id and skipped; the rest loads.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "core/database/database_manager.h"
#include "creature/model/catalogue/item_catalogue.h"
#include "profile/achievements/achievement.h"

namespace vexmold {

class AchievementCatalogue {
public:
    static constexpr std::string_view kFileName = "catalogue/achievements.json";
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
    static constexpr int kIconSize = 64;

    std::vector<std::shared_ptr<Achievement>> achievements;
    std::vector<std::shared_ptr<Leaderboard>> leaderboards;
    std::vector<CatalogueIssue> issues;

    // Never throws; each issue is also logged as a warning.
    static AchievementCatalogue Parse(std::string_view text);
    static AchievementCatalogue LoadFile(const std::filesystem::path& path);

    // Puts every item into its database, making the databases the manager lacks.
    void Register(DatabaseManager& manager) const;
};

}  // namespace vexmold
