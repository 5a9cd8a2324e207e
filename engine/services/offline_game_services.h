// The embedded stand-in of the platform's game services: signs in offline at once and keeps the
// reported achievements and best scores in memory, where tests read them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/services/game_services.h"

namespace engine {

class OfflineGameServices final : public IGameServicesClient {
public:
    Task<void> SignInAsync() override;
    bool IsSignedIn() const override { return signedIn_; }
    Task<void> ReportAchievementAsync(const std::string& achievementId) override;
    Task<void> SubmitScoreAsync(const std::string& leaderboardId, std::int64_t score) override;

    const std::set<std::string>& ReportedAchievements() const { return achievements_; }
    // How many reports arrived, repeats included.
    int ReportCount() const { return reports_; }
    // The highest score submitted to each leaderboard.
    const std::map<std::string, std::int64_t>& BestScores() const { return scores_; }

private:
    bool signedIn_ = false;
    int reports_ = 0;
    std::set<std::string> achievements_;
    std::map<std::string, std::int64_t> scores_;
};

}  // namespace engine
