/*
 * Checks the player's saved progress through whole worlds that share one temporary folder per
 * test. A test opens a world, changes the record through its ProgressManager, drops the world and
 * opens another on the same folder, so what the second one reports must have come from disk. To
 * prove that no save took place, tests compare the file's bytes, because a new save changes them
 * even when the data is equal. Level arithmetic is tested on a bare Progress without a world.
 */
#include "profile/progress/progress_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/storage/preference_store.h"
#include "engine/testing/temporary_folder.h"
#include "profile/statistics/profile_test_world.h"

namespace vexmold {
namespace {

using Options = ProfileTestWorld::Options;

// Reads the raw bytes; binary mode stops newline translation from altering the enciphered content.
// A file that can't be opened gives an empty string.
std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ProgressTest, LevelIsWholeHundredsOfExperienceUpToFifty) {
    struct Case {
        int experience;
        int level;
    };
    // The cases sit on the edges: 99 is still level 0 and 100 is level 1, 4999 / 100 gives 49, the
    // cap holds at 50 for 100000, and a negative total gives 0 rather than -2.
    for (const Case& c : {Case{0, 0}, Case{99, 0}, Case{100, 1}, Case{4999, 49}, Case{5000, 50},
                          Case{100000, 50}, Case{-250, 0}}) {
        Progress progress;
        progress.experience = c.experience;
        EXPECT_EQ(progress.Level(), c.level) << c.experience;
    }
}

class ProgressManagerTest : public ::testing::Test {
protected:
    // Each call builds a new world on the fixture's folder, and googletest makes a new fixture per
    // test, so worlds share files within a test but not between tests.
    std::unique_ptr<ProfileTestWorld> Open(Options options = {}) {
        return std::make_unique<ProfileTestWorld>(data.Path(), options);
    }
    std::filesystem::path File() const { return data / ProgressManager::kFileName; }

    engine::TemporaryFolder data;
};

TEST_F(ProgressManagerTest, AFreshRecordHasOnlyTheIslandAndCustomMapsAndAnUnlockedMapIsKept) {
    {
        auto world = Open();
        ProgressManager& progress = *world->progress;
        EXPECT_TRUE(progress.IsMapUnlocked(Map::Island));
        EXPECT_TRUE(progress.IsMapUnlocked(Map::Custom));
        EXPECT_FALSE(progress.IsMapUnlocked(Map::Farm));
        EXPECT_EQ(progress.Level(), 0);
        progress.UnlockMap(Map::Farm);
        progress.ReachPeak(Map::Cave);
        progress.CompleteQuest("lost-egg");
    }
    auto again = Open();
    EXPECT_FALSE(again->progress->LoadFailed());
    EXPECT_TRUE(again->progress->IsMapUnlocked(Map::Farm));
    EXPECT_TRUE(again->progress->IsPeakReached(Map::Cave));
    EXPECT_FALSE(again->progress->IsPeakReached(Map::Farm));
    EXPECT_TRUE(again->progress->IsQuestCompleted("lost-egg"));
}

TEST_F(ProgressManagerTest, UnlockingTwiceChangesTheRecordAndTheStatisticOnce) {
    auto world = Open();
    ProgressManager& progress = *world->progress;
    progress.UnlockBodyPart("eye-round");
    const std::string saved = Text(File());
    progress.UnlockBodyPart("eye-round");
    EXPECT_EQ(Text(File()), saved) << "a fresh salt would show a second save";
    progress.UnlockPattern("checks");
    progress.UnlockPattern("checks");

    EXPECT_TRUE(progress.IsBodyPartUnlocked("eye-round"));
    EXPECT_FALSE(progress.IsBodyPartUnlocked("eye-slit"));
    EXPECT_EQ(progress.data.unlockedBodyParts.size(), 1u);
    EXPECT_EQ(progress.data.unlockedPatterns.size(), 1u);
    EXPECT_EQ(world->stats->Get(Statistic::BodyPartsUnlocked), 1);
    EXPECT_EQ(world->stats->Get(Statistic::PatternsUnlocked), 1);
}

TEST_F(ProgressManagerTest, ExperienceIsSavedAndCountsAsEarned) {
    auto world = Open();
    world->progress->AddExperience(4999);
    // A negative amount must change nothing. Level alone wouldn't show it, as 4949 is level 49
    // too; the statistic and the reloaded 4999 do.
    world->progress->AddExperience(-50);
    EXPECT_EQ(world->progress->Level(), 49);
    EXPECT_EQ(world->stats->Get(Statistic::ExperienceEarned), 4999);
    EXPECT_TRUE(world->stats->IsAchievementUnlocked("seasoned"));
    world.reset();
    EXPECT_EQ(Open()->progress->data.experience, 4999);
}

TEST_F(ProgressManagerTest, AnotherDeviceReadsTheDefaultsAndTheFileStaysUnreadableThere) {
    {
        auto world = Open({.deviceId = "device-a"});
        world->progress->UnlockBodyPart("eye-round");
        world->progress->AddExperience(300);
    }
    const std::string written = Text(File());
    EXPECT_EQ(written.find("eye-round"), std::string::npos) << "the record is enciphered";
    {
        // Opening under another device id must fall back to the defaults without touching the
        // file, or the 300 read below by device-a would be lost.
        auto other = Open({.deviceId = "device-b"});
        EXPECT_TRUE(other->progress->LoadFailed());
        EXPECT_EQ(other->progress->data.experience, 0);
        EXPECT_FALSE(other->progress->IsBodyPartUnlocked("eye-round"));
        EXPECT_TRUE(other->progress->IsMapUnlocked(Map::Island));
    }
    auto home = Open({.deviceId = "device-a"});
    EXPECT_FALSE(home->progress->LoadFailed());
    EXPECT_EQ(home->progress->data.experience, 300);
}

TEST_F(ProgressManagerTest, LegacyFlagsMigrateOnceAndLaterStartsWriteNothing) {
    {
        engine::Runtime runtime({.name = "old", .dataDir = data.Path()});
        auto& preferences = runtime.Get<engine::PreferenceStore>();
        preferences.SetInt("quest_completed_shell-hunt", 1);
        // A flag stored as 0 is not a completed quest and must not migrate.
        preferences.SetInt("quest_completed_deep-dive", 0);
        preferences.SetInt("map_unlocked_cave", 1);
        preferences.SetInt("map_unlocked_City", 1);  // the key is lower-cased: no match
        preferences.SetInt("PEAK_REACHED_ISLAND", 1);
        preferences.Save();
    }
    {
        auto world = Open();
        ProgressManager& progress = *world->progress;
        EXPECT_EQ(progress.data.completedQuests, std::vector<std::string>{"shell-hunt"});
        EXPECT_EQ(progress.data.unlockedMaps, (std::vector<Map>{Map::Island, Map::Cave}));
        EXPECT_EQ(progress.data.reachedPeaks, std::vector<Map>{Map::Island});
    }
    const std::string migrated = Text(File());
    // The temporary world is destroyed at the end of this statement, so a save at startup or at
    // shutdown would show in the comparison.
    Open();
    EXPECT_EQ(Text(File()), migrated) << "a fresh salt would show any save";
}

TEST_F(ProgressManagerTest, RevertSavesTheDefaultsAndDropsTheUnsavedCreature) {
    auto world = Open();
    world->progress->UnlockMap(Map::City);
    world->progress->SetUnsavedCreature(R"({"name":"draft"})");
    EXPECT_EQ(world->progress->UnsavedCreature(), R"({"name":"draft"})");
    world->progress->Revert();
    EXPECT_FALSE(world->progress->IsMapUnlocked(Map::City));
    EXPECT_EQ(world->progress->UnsavedCreature(), "");
    // Closing and reopening shows that Revert wrote the defaults; otherwise the file would still
    // hold City from UnlockMap.
    world.reset();
    EXPECT_FALSE(Open()->progress->IsMapUnlocked(Map::City));
}

}  // namespace
}  // namespace vexmold
