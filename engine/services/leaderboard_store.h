// Leaderboards: each player's best score per board, ranked; a board exists from its first use.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/services/account_store.h"
#include "engine/services/service_clock.h"

namespace engine {

struct LeaderboardEntry {
    std::string playerId;
    std::string playerName;
    int rank = 0;  // zero-based
    double score = 0.0;
    double updated = 0.0;
};

enum class LeaderboardOrder { Ascending, Descending };  // which scores rank first

class LeaderboardStore {
public:
    static constexpr int kMaxLimit = 1000;

    LeaderboardStore(ServiceClock& clock, AccountStore& accounts) : clock_(clock), accounts_(accounts) {}

    // Boards not configured rank ascending (lower is better, as for times).
    void Configure(const std::string& leaderboardId, LeaderboardOrder order);
    // Keeps the player's better score and answers the player's entry.
    LeaderboardEntry AddScore(const std::string& playerId, const std::string& leaderboardId, double score);
    // Fails with LeaderboardEntryNotFound when the player has no score there.
    LeaderboardEntry GetPlayerScore(const std::string& playerId, const std::string& leaderboardId) const;
    std::vector<LeaderboardEntry> GetScores(const std::string& leaderboardId, int offset, int limit) const;

private:
    struct Score {
        std::string playerId;
        double score;
        double updated;
        std::uint64_t sequence;  // earlier scores rank first among equal ones
    };
    struct Board {
        LeaderboardOrder order = LeaderboardOrder::Ascending;
        std::vector<Score> scores;
    };
    std::vector<Score> Ranked(const Board& board) const;
    LeaderboardEntry Entry(const Score& score, int rank) const;

    ServiceClock& clock_;
    AccountStore& accounts_;
    std::map<std::string, Board> boards_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace engine
