// The player's counters (distance travelled, deaths ...) in the preference store, the achievements
// they unlock and the scores sent to the platform's leaderboards. Everything reads 0 and no write
// lands while the player is not signed in to the game services.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/singleton/scene_singleton.h"
#include "profile/achievements/achievement.h"
#include "profile/statistics/statistic.h"

namespace engine {
class PreferenceStore;
}

namespace vexmold {

class StatsManager : public SceneSingleton<StatsManager> {
public:
    static constexpr std::string_view kAchievementKeyPrefix = "achievement.";

    // A scene setting: wipe every statistic when the manager starts.
    bool revert = false;

    int Get(Statistic statistic) const;
    // Stores the value, then unlocks the statistic's achievement once the value reaches its
    // threshold.
    void Set(Statistic statistic, int value);
    // Set to the current value plus `amount`, held at the int range.
    void Add(Statistic statistic, int amount = 1);

    bool IsAchievementUnlocked(std::string_view id) const;
    void UnlockAchievement(std::string_view id);
    int UnlockedAchievementCount() const;

    std::shared_ptr<Achievement> GetAchievement(std::string_view id) const;
    std::shared_ptr<Leaderboard> GetLeaderboard(std::string_view id) const;
    void SubmitScore(std::string_view leaderboardId, std::int64_t score);

    void ResetStatistics();

    bool IsSignedIn() const;

protected:
    void Start() override;

private:
    engine::PreferenceStore& Preferences() const;
    bool IsStoredAsUnlocked(std::string_view id) const;
};

}  // namespace vexmold
