/*
 * Checks the catalogue from two sides. The built-in data is held against the statistic rules, so
 * the two cannot drift apart unnoticed, and small JSON texts are given to Parse to see what it
 * keeps and what it reports. In both tests the issue list is the witness: empty for good data, one
 * item for each broken entry.
 */
#include "profile/achievements/achievement_catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "profile/statistics/profile_test_world.h"
#include "profile/statistics/statistic.h"

namespace vexmold {
namespace {

TEST(AchievementCatalogueTest, TheBuiltInCatalogueHasOneAchievementPerThresholdAndItsLeaderboards) {
    const AchievementCatalogue& catalogue = BuiltInAchievements();
    EXPECT_TRUE(catalogue.issues.empty());
    std::set<std::string> ids;
    for (const auto& achievement : catalogue.achievements) {
        ids.insert(achievement->Name());
        EXPECT_FALSE(achievement->gameServicesId.empty());
        // Stops the test here if an icon is missing, since the next lines dereference both.
        ASSERT_TRUE(achievement->unlockedIcon && achievement->lockedIcon);
        const auto& unlocked = *achievement->unlockedIcon->Texture();
        const auto& locked = *achievement->lockedIcon->Texture();
        EXPECT_EQ(unlocked.Width(), AchievementCatalogue::kIconSize);
        EXPECT_EQ(locked.Height(), AchievementCatalogue::kIconSize);
        EXPECT_NE(unlocked.RawData(), locked.RawData()) << achievement->Name();
    }
    // Built from the rules, so the comparison fails both when a rule names an achievement the
    // catalogue lacks and when the catalogue has one that no rule names. A rule with a threshold
    // of zero or less is left out.
    std::set<std::string> wanted;
    for (const StatisticRule& rule : kStatisticRules)
        if (rule.threshold > 0) wanted.insert(std::string(rule.achievementId));
    EXPECT_EQ(ids, wanted);
    EXPECT_EQ(catalogue.leaderboards.size(), 2u);
}

TEST(AchievementCatalogueTest, ABrokenEntryIsNamedAndSkipped) {
    struct Case {
        const char* entry;
        const char* id;
    };
    // One fault each: an empty service id, an unknown generator, a count of zero, a colour channel
    // of 2, a repeated id.
    const Case cases[] = {
        {R"({"id":"a","gameServicesId":""})", "a"},
        {R"({"id":"b","gameServicesId":"g","icon":{"generator":"swirls"}})", "b"},
        {R"({"id":"c","gameServicesId":"g","icon":{"count":0}})", "c"},
        {R"({"id":"d","gameServicesId":"g","icon":{"mark":{"r":2,"g":0,"b":0,"a":1}}})", "d"},
        {R"({"id":"good","gameServicesId":"g"})", "good"},  // the second "good" is a repeat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The valid "good" comes first and the broken leaderboard last, so the issues must come
        // out as the case's entry, then "board".
        const std::string text = std::string(R"({"achievements":[{"id":"good","gameServicesId":"g"},)") +
                                 c.entry + R"(],"leaderboards":[{"id":"board","gameServicesId":""}]})";
        const AchievementCatalogue catalogue = AchievementCatalogue::Parse(text);
        ASSERT_EQ(catalogue.achievements.size(), 1u);
        EXPECT_EQ(catalogue.achievements[0]->Name(), "good");
        EXPECT_TRUE(catalogue.leaderboards.empty());
        ASSERT_EQ(catalogue.issues.size(), 2u);
        EXPECT_EQ(catalogue.issues[0].id, c.id);
        EXPECT_EQ(catalogue.issues[1].id, "board");
    }
    // A number where the list should be belongs to no entry, so the single issue has an empty id.
    const AchievementCatalogue unreadable = AchievementCatalogue::Parse(R"({"achievements":7})");
    EXPECT_TRUE(unreadable.achievements.empty());
    ASSERT_EQ(unreadable.issues.size(), 1u);
    EXPECT_EQ(unreadable.issues[0].id, "");
}

}  // namespace
}  // namespace vexmold
