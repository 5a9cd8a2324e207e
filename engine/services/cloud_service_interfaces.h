// The smaller services as the game sees them: cloud functions, remote configuration, moderation
// reports, cloud save, leaderboards and analytics.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/routine/task.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/leaderboard_store.h"
#include "engine/services/remote_config.h"

namespace engine {

class ICloudFunctionService {
public:
    virtual ~ICloudFunctionService() = default;
    // Calls the named function with a JSON object and gives its JSON answer.
    virtual Task<std::string> CallAsync(const std::string& name, const std::string& argumentsJson) = 0;
};

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;
    // Replaces Config() with the service's present values.
    virtual Task<void> FetchConfigsAsync() = 0;
    // The values of the last fetch; before any fetch every read gives its default.
    virtual const RemoteConfigValues& Config() const = 0;
};

class IModerationService {
public:
    virtual ~IModerationService() = default;
    virtual Task<void> ReportPlayerAsync(const std::string& reportedPlayerId, const std::string& reason,
                                         const std::string& details = {}) = 0;
};

class ICloudSaveService {
public:
    virtual ~ICloudSaveService() = default;
    virtual Task<void> SaveAsync(const std::map<std::string, std::string>& values) = 0;
    // The values of the asked keys that exist (all the player's values when `keys` is empty).
    virtual Task<std::map<std::string, std::string>> LoadAsync(const std::set<std::string>& keys) = 0;
    virtual Task<void> DeleteAsync(const std::string& key) = 0;
};

class ILeaderboardService {
public:
    virtual ~ILeaderboardService() = default;
    virtual Task<LeaderboardEntry> AddPlayerScoreAsync(const std::string& leaderboardId, double score) = 0;
    // Fails with ServiceReason::LeaderboardEntryNotFound when the player has no score there.
    virtual Task<LeaderboardEntry> GetPlayerScoreAsync(const std::string& leaderboardId) = 0;
    virtual Task<std::vector<LeaderboardEntry>> GetScoresAsync(const std::string& leaderboardId, int offset, int limit) = 0;
};

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // Records a custom event; never fails towards the caller.
    virtual void RecordEvent(const std::string& name, const std::map<std::string, AnalyticsValue>& parameters) = 0;
};

}  // namespace engine
