/*
 * Keeps each player's best score per board and works out ranks at read time by sorting a copy of
 * the board. AddScore writes, then answers through GetPlayerScore, so its result has the same form
 * as a query. Ranks count from 0.
 */
#include "engine/services/leaderboard_store.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/services/service_error.h"

namespace engine {

// Stored scores stay as they are; the new order applies from the next read or comparison. An
// unknown board is created.
void LeaderboardStore::Configure(const std::string& leaderboardId, LeaderboardOrder order) { boards_[leaderboardId].order = order; }

// Returns the player's standing entry, which may not be the score just sent: on a board where
// higher is better, 90 after 100 returns the entry for 100. NaN must be kept out because it would
// break the ordering that the sort relies on.
LeaderboardEntry LeaderboardStore::AddScore(const std::string& playerId, const std::string& leaderboardId, double score) {
    if (leaderboardId.empty() || !std::isfinite(score)) {
        throw ServiceError::Of(ServiceId::Leaderboards, ServiceReason::InvalidArgument, "a score needs a board and a finite value");
    }
    Board& board = boards_[leaderboardId];
    auto it = std::find_if(board.scores.begin(), board.scores.end(), [&](const Score& s) { return s.playerId == playerId; });
    if (it == board.scores.end()) {
        board.scores.push_back({playerId, score, clock_.Now(), ++nextSequence_});
    } else {
        // An equal score is not better, so the entry keeps its earlier time and sequence, and with
        // them its place among ties.
        const bool better = board.order == LeaderboardOrder::Ascending ? score < it->score : score > it->score;
        if (better) *it = {playerId, score, clock_.Now(), ++nextSequence_};
    }
    return GetPlayerScore(playerId, leaderboardId);
}

// Ties go to the lower sequence, so whoever reached the score first ranks higher.
std::vector<LeaderboardStore::Score> LeaderboardStore::Ranked(const Board& board) const {
    std::vector<Score> ranked = board.scores;
    std::sort(ranked.begin(), ranked.end(), [&](const Score& a, const Score& b) {
        if (a.score != b.score) return board.order == LeaderboardOrder::Ascending ? a.score < b.score : a.score > b.score;
        return a.sequence < b.sequence;
    });
    return ranked;
}

// The player name stays empty when the account is not found.
LeaderboardEntry LeaderboardStore::Entry(const Score& score, int rank) const {
    LeaderboardEntry entry{score.playerId, {}, rank, score.score, score.updated};
    if (const Account* account = accounts_.Find(score.playerId)) entry.playerName = account->playerName;
    return entry;
}

// Throws the same not-found error for an unknown board as for a player without a score on it.
LeaderboardEntry LeaderboardStore::GetPlayerScore(const std::string& playerId, const std::string& leaderboardId) const {
    auto board = boards_.find(leaderboardId);
    if (board != boards_.end()) {
        const auto ranked = Ranked(board->second);
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            if (ranked[i].playerId == playerId) return Entry(ranked[i], static_cast<int>(i));
        }
    }
    throw ServiceError::Of(ServiceId::Leaderboards, ServiceReason::LeaderboardEntryNotFound,
                           fmt::format("no score of the player on '{}'", leaderboardId));
}

// Unlike GetPlayerScore, an unknown board gives an empty list, as does an offset past the end.
// With five scores, offset 3 and limit 10 return ranks 3 and 4.
std::vector<LeaderboardEntry> LeaderboardStore::GetScores(const std::string& leaderboardId, int offset, int limit) const {
    if (offset < 0 || limit < 1 || limit > kMaxLimit) {
        throw ServiceError::Of(ServiceId::Leaderboards, ServiceReason::InvalidArgument,
                               fmt::format("scores are read with an offset of 0 or more and a limit of 1 to {}", kMaxLimit));
    }
    std::vector<LeaderboardEntry> out;
    auto board = boards_.find(leaderboardId);
    if (board == boards_.end()) return out;
    const auto ranked = Ranked(board->second);
    for (std::size_t i = static_cast<std::size_t>(offset); i < ranked.size() && out.size() < static_cast<std::size_t>(limit); ++i) {
        out.push_back(Entry(ranked[i], static_cast<int>(i)));
    }
    return out;
}

}  // namespace engine
