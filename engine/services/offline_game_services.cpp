/*
 * Answers each call with a task that is already finished, so callers never wait; before sign-in,
 * reports and scores fail and record nothing.
 */
#include "engine/services/offline_game_services.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Task<void> OfflineGameServices::SignInAsync() {
    signedIn_ = true;
    return Task<void>::Completed();
}

Task<void> OfflineGameServices::ReportAchievementAsync(const std::string& achievementId) {
    if (!signedIn_)
        return Task<void>::FromError(std::make_exception_ptr(std::runtime_error("not signed in")));
    ++reports_;
    achievements_.insert(achievementId);
    return Task<void>::Completed();
}

Task<void> OfflineGameServices::SubmitScoreAsync(const std::string& leaderboardId, std::int64_t score) {
    if (!signedIn_)
        return Task<void>::FromError(std::make_exception_ptr(std::runtime_error("not signed in")));
    // emplace leaves an existing entry alone, so a repeat keeps the higher score: 50 and then 30
    // stays 50.
    auto [it, added] = scores_.emplace(leaderboardId, score);
    if (!added) it->second = std::max(it->second, score);
    return Task<void>::Completed();
}

}  // namespace engine
