/*
 * Checks the statistics manager against a real preference store in a temporary folder and the
 * offline game services, which record what was reported. Tests write counters through the manager,
 * then compare three views: the stored value, the unlock state and the recorded reports. Most
 * share a fixture with one signed-in world, while the start test builds several worlds in turn on
 * one folder.
 */
#include "profile/statistics/stats_manager.h"

#include <gtest/gtest.h>

#include "engine/storage/preference_store.h"
#include "engine/testing/temporary_folder.h"
#include "profile/statistics/profile_test_world.h"

namespace vexmold {
namespace {

// The members depend on each other in this order: the world needs the folder, and the two
// references point into the world.
class StatsManagerTest : public ::testing::Test {
protected:
    engine::TemporaryFolder data;
    ProfileTestWorld world{data.Path(), {}};
    StatsManager& stats = *world.stats;
    engine::PreferenceStore& preferences = world.runtime.Get<engine::PreferenceStore>();
};

TEST_F(StatsManagerTest, SignedOutEverythingReadsZeroAndNoWriteLands) {
    // Written while signed in, so the end of the test can show that these values were hidden and
    // not lost.
    stats.Set(Statistic::Deaths, 4);
    stats.UnlockAchievement("battle-tested");
    for (AuthStatus status : {AuthStatus::Busy, AuthStatus::Fail}) {
        world.auth->SetStatus(status);
        EXPECT_EQ(stats.Get(Statistic::Deaths), 0);
        EXPECT_FALSE(stats.IsAchievementUnlocked("battle-tested"));
        EXPECT_EQ(stats.UnlockedAchievementCount(), 0);
        // 12 deaths and 100 kills both meet their thresholds, so a write that slipped through
        // would also show up as an unlocked achievement.
        stats.Set(Statistic::Deaths, 12);
        stats.Add(Statistic::Kills, 100);
        stats.UnlockAchievement("every-errand");
        stats.ResetStatistics();
        stats.SubmitScore("experience", 50);
    }
    world.auth->SetStatus(AuthStatus::Success);
    EXPECT_EQ(stats.Get(Statistic::Deaths), 4);
    EXPECT_EQ(stats.Get(Statistic::Kills), 0);
    EXPECT_FALSE(stats.IsAchievementUnlocked("tenth-fall"));
    EXPECT_FALSE(stats.IsAchievementUnlocked("every-errand"));
    EXPECT_EQ(stats.UnlockedAchievementCount(), 1);
    EXPECT_EQ(world.offline->ReportedAchievements(), std::set<std::string>{"achievement.battle-tested"});
    EXPECT_TRUE(world.offline->BestScores().empty());
}

TEST_F(StatsManagerTest, ReachingTheDistanceThresholdUnlocksAndReportsItsAchievementOnce) {
    stats.Set(Statistic::DistanceTravelled, 9999);
    EXPECT_FALSE(stats.IsAchievementUnlocked("long-walk"));
    EXPECT_EQ(world.offline->ReportCount(), 0);

    // The default amount of 1 takes 9999 to exactly 10000, which shows that reaching the threshold
    // is enough.
    stats.Add(Statistic::DistanceTravelled);
    EXPECT_EQ(stats.Get(Statistic::DistanceTravelled), 10000);
    EXPECT_TRUE(stats.IsAchievementUnlocked("long-walk"));
    EXPECT_EQ(world.offline->ReportedAchievements(), std::set<std::string>{"achievement.long-walk"});

    // Setting the threshold value again and then going past it to 10005 must add no second report.
    stats.Set(Statistic::DistanceTravelled, 10000);
    stats.Add(Statistic::DistanceTravelled, 5);
    EXPECT_EQ(world.offline->ReportCount(), 1);
    EXPECT_EQ(stats.UnlockedAchievementCount(), 1);
}

TEST_F(StatsManagerTest, EachThresholdUnlocksOnlyItsOwnAchievement) {
    for (const StatisticRule& rule : kStatisticRules) {
        if (rule.threshold == 0) continue;
        SCOPED_TRACE(rule.key);
        ASSERT_NE(stats.GetAchievement(rule.achievementId), nullptr) << "every threshold has its item";
        const int before = stats.UnlockedAchievementCount();
        // One short of the threshold: for the peaks, 4 must leave the achievement locked and 5
        // must unlock it.
        stats.Set(rule.statistic, rule.threshold - 1);
        EXPECT_FALSE(stats.IsAchievementUnlocked(rule.achievementId));
        stats.Set(rule.statistic, rule.threshold);
        EXPECT_TRUE(stats.IsAchievementUnlocked(rule.achievementId));
        EXPECT_EQ(stats.UnlockedAchievementCount(), before + 1);
    }
    stats.Set(Statistic::MinigamesWon, 1000000);
    // Ten of the eleven rules have a threshold. Even a million minigames won adds nothing.
    EXPECT_EQ(stats.UnlockedAchievementCount(), 10);
}

TEST_F(StatsManagerTest, AnOlderIdOfAnAchievementCountsAsUnlocked) {
    // A copy in this runtime's database, so the shared built-in item stays as it is.
    auto achievement = std::make_shared<Achievement>("long-walk");
    achievement->gameServicesId = stats.GetAchievement("long-walk")->gameServicesId;
    achievement->legacyIds = {"walker-old"};
    DatabaseManager::Of(world.runtime)
        .GetDatabase(item_databases::kAchievements)
        .Set("long-walk", achievement);
    // Only the older id's flag is written, so the unlocked state can come from nowhere but the
    // legacy list.
    preferences.SetInt(std::string(StatsManager::kAchievementKeyPrefix) + "walker-old", 1);
    EXPECT_TRUE(stats.IsAchievementUnlocked("long-walk"));
    EXPECT_EQ(stats.UnlockedAchievementCount(), 1);
    // 20000 is past the threshold of 10000, so Set would unlock and report if the older id were
    // not recognised.
    stats.Set(Statistic::DistanceTravelled, 20000);
    EXPECT_EQ(world.offline->ReportCount(), 0) << "already unlocked under its older id";
}

TEST_F(StatsManagerTest, ScoresGoToTheLeaderboardsGameServicesId) {
    stats.SubmitScore("experience", 300);
    stats.SubmitScore("experience", 120);
    stats.SubmitScore("no-such-board", 5);
    // The lower second score leaves 300 in place, and the unknown board leaves no entry.
    EXPECT_EQ(world.offline->BestScores(),
              (std::map<std::string, std::int64_t>{{"leaderboard.experience", 300}}));
}

TEST_F(StatsManagerTest, ResetSetsEveryStatisticToZeroAndKeepsTheAchievements) {
    // 7 is also above the threshold of 5 for peaks, so that achievement unlocks here too; the test
    // looks only at the one for deaths.
    for (const StatisticRule& rule : kStatisticRules) stats.Set(rule.statistic, 7);
    stats.Set(Statistic::Deaths, 10);
    stats.ResetStatistics();
    for (const StatisticRule& rule : kStatisticRules) EXPECT_EQ(stats.Get(rule.statistic), 0) << rule.key;
    EXPECT_TRUE(stats.IsAchievementUnlocked("tenth-fall"));
}

// Each world is a temporary that ends with its statement, so its runtime is gone before the next
// one opens the same folder. The last world starts without the revert option and still reads 0,
// which shows that the wipe itself was stored.
TEST(StatsManagerStartTest, RevertWipesTheStatisticsWhenTheManagerStarts) {
    engine::TemporaryFolder data;
    ProfileTestWorld(data.Path(), {}).stats->Set(Statistic::Kills, 3);  // kept when the runtime ends
    EXPECT_EQ(ProfileTestWorld(data.Path(), {}).stats->Get(Statistic::Kills), 3);
    EXPECT_EQ(ProfileTestWorld(data.Path(), {.revertStatistics = true}).stats->Get(Statistic::Kills), 0);
    EXPECT_EQ(ProfileTestWorld(data.Path(), {}).stats->Get(Statistic::Kills), 0);
}

}  // namespace
}  // namespace vexmold
