/*
 * Guards each counter, achievement and score behind the sign-in state, with the preference store
 * as the only record of progress. Add goes through Set, and Set calls UnlockAchievement when a
 * threshold is met, so one call can store a counter, send a report and store the unlock flag.
 * Reports to the game services are started and not awaited, and their failures end in the log.
 */
#include "profile/statistics/stats_manager.h"

#include <exception>
#include <functional>
#include <limits>

#include "core/database/database_manager.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/services/game_services.h"
#include "engine/storage/preference_store.h"
#include "profile/achievements/game_services_auth.h"

namespace vexmold {
namespace {

std::string AchievementKey(std::string_view id) {
    return std::string(StatsManager::kAchievementKeyPrefix) + std::string(id);
}

// Null when there is no manager or no database of that name; callers treat both as having no
// entries.
const Database* FindDatabase(engine::Runtime& runtime, std::string_view name) {
    DatabaseManager* manager = DatabaseManager::In(runtime);
    if (!manager) return nullptr;
    auto it = manager->databases.find(name);
    return it == manager->databases.end() ? nullptr : it->second.get();
}

// Reports go out and are not waited for; a refused one is only logged.
engine::Task<void> Send(engine::Task<void> report, std::string what) {
    try {
        co_await report;
    } catch (const std::exception& failure) {
        engine::Log::Warning("The game services refused {}: {}", what, failure.what());
    }
}

// The call can throw before it hands back a task. That exception is wrapped in a failed task, so
// Send logs it in the same way as a later refusal and nothing reaches the caller.
void SendSafely(const std::function<engine::Task<void>()>& call, std::string what) {
    engine::Task<void> report;
    try {
        report = call();
    } catch (const std::exception&) {
        report = engine::Task<void>::FromError(std::current_exception());
    }
    [[maybe_unused]] auto sending = Send(std::move(report), std::move(what));
}

}  // namespace

void StatsManager::Start() {
    if (revert) ResetStatistics();
}

// A runtime without the sign-in component counts as signed out.
bool StatsManager::IsSignedIn() const {
    const GameServicesAuth* auth = SingletonInstance<GameServicesAuth>(GetRuntime());
    return auth && auth->IsSignedIn();
}

engine::PreferenceStore& StatsManager::Preferences() const {
    return GetRuntime().Get<engine::PreferenceStore>();
}

int StatsManager::Get(Statistic statistic) const {
    return IsSignedIn() ? Preferences().GetInt(RuleOf(statistic).key) : 0;
}

void StatsManager::Set(Statistic statistic, int value) {
    if (!IsSignedIn()) return;
    const StatisticRule& rule = RuleOf(statistic);
    Preferences().SetInt(rule.key, value);
    // The test for a positive threshold keeps a rule without an achievement from unlocking an
    // empty id, since 0 >= 0 would pass.
    if (rule.threshold > 0 && value >= rule.threshold && !IsAchievementUnlocked(rule.achievementId))
        UnlockAchievement(rule.achievementId);
}

void StatsManager::Add(Statistic statistic, int amount) {
    if (!IsSignedIn()) return;
    // Summed in 64 bits because int overflow is undefined: 2147483647 + 1 becomes 2147483648 here
    // and is stored as 2147483647.
    const long long sum = static_cast<long long>(Get(statistic)) + amount;
    constexpr long long kLowest = std::numeric_limits<int>::min();
    constexpr long long kHighest = std::numeric_limits<int>::max();
    Set(statistic, static_cast<int>(sum < kLowest ? kLowest : sum > kHighest ? kHighest : sum));
}

bool StatsManager::IsStoredAsUnlocked(std::string_view id) const {
    return Preferences().GetInt(AchievementKey(id)) == 1;
}

bool StatsManager::IsAchievementUnlocked(std::string_view id) const {
    if (!IsSignedIn()) return false;
    // An id missing from the database has no older ids to try, but its own flag still counts.
    if (const auto achievement = GetAchievement(id)) {
        for (const std::string& legacy : achievement->legacyIds)
            if (IsStoredAsUnlocked(legacy)) return true;
    }
    return IsStoredAsUnlocked(id);
}

void StatsManager::UnlockAchievement(std::string_view id) {
    // Stops a second report when a counter keeps rising past its threshold, also when only an
    // older id holds the flag.
    if (!IsSignedIn() || IsAchievementUnlocked(id)) return;
    engine::IGameServicesClient& client = GetRuntime().Get<engine::GameServices>().Client();
    if (const auto achievement = GetAchievement(id); achievement && client.IsSignedIn()) {
        const std::string gameServicesId = achievement->gameServicesId;
        SendSafely([&] { return client.ReportAchievementAsync(gameServicesId); }, "an achievement");
    }
    // The local flag does not depend on the report: it is stored even when the id has no database
    // entry or the client is signed out.
    Preferences().SetInt(AchievementKey(id), 1);
}

int StatsManager::UnlockedAchievementCount() const {
    const Database* achievements = FindDatabase(GetRuntime(), item_databases::kAchievements);
    if (!achievements) return 0;
    int count = 0;
    // Walks the database and not the stored flags, so an achievement unlocked under both an older
    // and its current id counts once.
    for (const auto& entry : achievements->objects)
        if (IsAchievementUnlocked(entry.first)) ++count;
    return count;
}

std::shared_ptr<Achievement> StatsManager::GetAchievement(std::string_view id) const {
    const Database* achievements = FindDatabase(GetRuntime(), item_databases::kAchievements);
    return achievements ? achievements->GetEntry<Achievement>(id) : nullptr;
}

std::shared_ptr<Leaderboard> StatsManager::GetLeaderboard(std::string_view id) const {
    const Database* leaderboards = FindDatabase(GetRuntime(), item_databases::kLeaderboards);
    return leaderboards ? leaderboards->GetEntry<Leaderboard>(id) : nullptr;
}

void StatsManager::SubmitScore(std::string_view leaderboardId, std::int64_t score) {
    if (!IsSignedIn()) return;
    engine::IGameServicesClient& client = GetRuntime().Get<engine::GameServices>().Client();
    const auto leaderboard = GetLeaderboard(leaderboardId);
    // An unknown leaderboard is dropped without a log entry.
    if (!leaderboard || !client.IsSignedIn()) return;
    const std::string gameServicesId = leaderboard->gameServicesId;
    SendSafely([&] { return client.SubmitScoreAsync(gameServicesId, score); }, "a score");
}

void StatsManager::ResetStatistics() {
    if (!IsSignedIn()) return;
    // Going through Set with 0 unlocks nothing, as every threshold in use is positive. The
    // achievement flags have keys of their own and stay.
    for (const StatisticRule& rule : kStatisticRules) Set(rule.statistic, 0);
}

}  // namespace vexmold
