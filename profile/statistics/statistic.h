// The counters the statistics manager keeps, each under its own preference key, and the
// achievement each one with a threshold unlocks.
#pragma once

#include <array>
#include <string_view>

namespace vexmold {

enum class Statistic {
    BodyPartsUnlocked,
    PatternsUnlocked,
    DistanceTravelled,
    Deaths,
    ExperienceEarned,
    PeaksReached,
    QuestsCompleted,
    Kills,
    BattlesFought,
    MinigamesWon,
    MinigamesPlayed,
};

struct StatisticRule {
    Statistic statistic;
    std::string_view key;  // in the preference store
    int threshold;         // 0: no achievement
    std::string_view achievementId;
};

// The built-in counts the collecting achievements ask for. Fewer parts and patterns are built in
// yet, so those two cannot be reached until more arrive.
inline constexpr int NUM_BODY_PARTS = 135;
inline constexpr int NUM_PATTERNS = 54;
inline constexpr int NUM_QUESTS = 13;
inline constexpr int NUM_MAPS = 5;

inline constexpr std::array<StatisticRule, 11> kStatisticRules{{
    {Statistic::BodyPartsUnlocked, "stats.bodyPartsUnlocked", NUM_BODY_PARTS, "collector-of-parts"},
    {Statistic::PatternsUnlocked, "stats.patternsUnlocked", NUM_PATTERNS, "collector-of-patterns"},
    {Statistic::DistanceTravelled, "stats.distanceTravelled", 10000, "long-walk"},
    {Statistic::Deaths, "stats.deaths", 10, "tenth-fall"},
    {Statistic::ExperienceEarned, "stats.experienceEarned", 1000, "seasoned"},
    {Statistic::PeaksReached, "stats.peaksReached", NUM_MAPS, "every-summit"},
    {Statistic::QuestsCompleted, "stats.questsCompleted", NUM_QUESTS, "every-errand"},
    {Statistic::Kills, "stats.kills", 100, "hundred-victories"},
    {Statistic::BattlesFought, "stats.battlesFought", 10, "battle-tested"},
    {Statistic::MinigamesWon, "stats.minigamesWon", 0, ""},
    {Statistic::MinigamesPlayed, "stats.minigamesPlayed", 10, "game-regular"},
}};

constexpr const StatisticRule& RuleOf(Statistic statistic) {
    return kStatisticRules[static_cast<int>(statistic)];
}

}  // namespace vexmold
