// The platform's game services as the game sees them: sign-in, achievements and leaderboards.
// A runtime's client is runtime.Get<GameServices>().Client(): the offline stand-in unless a real
// client is installed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/routine/task.h"

namespace engine {

class IGameServicesClient {
public:
    virtual ~IGameServicesClient() = default;

    // Completes once signed in; fails when the platform refuses.
    virtual Task<void> SignInAsync() = 0;
    virtual bool IsSignedIn() const = 0;
    // Marks the platform's achievement of that id as fully reached.
    virtual Task<void> ReportAchievementAsync(const std::string& achievementId) = 0;
    virtual Task<void> SubmitScoreAsync(const std::string& leaderboardId, std::int64_t score) = 0;
};

class GameServices {
public:
    GameServices();

    IGameServicesClient& Client() const { return *client_; }
    // Null puts the offline stand-in back.
    void Install(std::shared_ptr<IGameServicesClient> client);

private:
    std::shared_ptr<IGameServicesClient> client_;
};

}  // namespace engine
