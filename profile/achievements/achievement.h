// The achievement and leaderboard items of the item database: what each stands for on the
// platform's game services, its texts and, for achievements, the icons and the older ids that
// also count.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"
#include "engine/view/sprite.h"

namespace vexmold {

namespace item_databases {
inline constexpr std::string_view kAchievements = "Achievements";
inline constexpr std::string_view kLeaderboards = "Leaderboards";
}  // namespace item_databases

class Achievement : public engine::Object {
public:
    explicit Achievement(std::string id) : engine::Object(std::move(id)) {}

    std::string gameServicesId;
    // Keys of the string tables.
    std::string name;
    std::string description;
    std::shared_ptr<engine::Sprite> unlockedIcon;
    std::shared_ptr<engine::Sprite> lockedIcon;
    std::vector<std::string> legacyIds;
};

class Leaderboard : public engine::Object {
public:
    explicit Leaderboard(std::string id) : engine::Object(std::move(id)) {}

    std::string gameServicesId;
    std::string name;
};

}  // namespace vexmold
