/*
 * Lets a test or tool decide how service operations behave: how long each takes and whether it
 * fails. Failures and latencies are set up beforehand, and Begin is then called once per operation
 * to count it and return the plan. Nothing here waits or throws; the plan only carries the latency
 * and the error for the caller to act on. State is kept in parallel arrays indexed by operation.
 */
#include "engine/services/service_controls.h"

#include <cmath>
#include <numeric>

namespace engine {
namespace {

// Negative, infinite and NaN times become 0, so a plan's latency is a finite number that is not
// negative.
double CleanSeconds(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }

}  // namespace

// The switch has no default, which lets compilers warn when a new operation has no name. Count_ is
// a bound rather than an operation, so it gives "unknown", as does any value outside the enum.
std::string_view OperationName(ServiceOperation operation) {
    switch (operation) {
        case ServiceOperation::Initialize: return "initialize";
        case ServiceOperation::SignIn: return "sign-in";
        case ServiceOperation::SignOut: return "sign-out";
        case ServiceOperation::LinkProvider: return "link-provider";
        case ServiceOperation::UpdatePlayerName: return "update-player-name";
        case ServiceOperation::DeleteAccount: return "delete-account";
        case ServiceOperation::LobbyCreate: return "lobby-create";
        case ServiceOperation::LobbyJoinById: return "lobby-join-by-id";
        case ServiceOperation::LobbyJoinByCode: return "lobby-join-by-code";
        case ServiceOperation::LobbyQuery: return "lobby-query";
        case ServiceOperation::LobbyGet: return "lobby-get";
        case ServiceOperation::LobbyReconnect: return "lobby-reconnect";
        case ServiceOperation::LobbyUpdate: return "lobby-update";
        case ServiceOperation::LobbyUpdatePlayer: return "lobby-update-player";
        case ServiceOperation::LobbyRemovePlayer: return "lobby-remove-player";
        case ServiceOperation::LobbyDelete: return "lobby-delete";
        case ServiceOperation::LobbyHeartbeat: return "lobby-heartbeat";
        case ServiceOperation::LobbySubscribe: return "lobby-subscribe";
        case ServiceOperation::LobbySubscribeAgain: return "lobby-subscribe-again";
        case ServiceOperation::LobbyUnsubscribe: return "lobby-unsubscribe";
        case ServiceOperation::RelayCreateAllocation: return "relay-create-allocation";
        case ServiceOperation::RelayGetJoinCode: return "relay-get-join-code";
        case ServiceOperation::RelayJoinAllocation: return "relay-join-allocation";
        case ServiceOperation::FriendsInitialize: return "friends-initialize";
        case ServiceOperation::FriendsRefresh: return "friends-refresh";
        case ServiceOperation::FriendsAdd: return "friends-add";
        case ServiceOperation::FriendsAddByName: return "friends-add-by-name";
        case ServiceOperation::FriendsDelete: return "friends-delete";
        case ServiceOperation::FriendsBlock: return "friends-block";
        case ServiceOperation::FriendsSetPresence: return "friends-set-presence";
        case ServiceOperation::CloudFunctionCall: return "cloud-function-call";
        case ServiceOperation::RemoteConfigFetch: return "remote-config-fetch";
        case ServiceOperation::ModerationReport: return "moderation-report";
        case ServiceOperation::ChatInitialize: return "chat-initialize";
        case ServiceOperation::ChatLogin: return "chat-login";
        case ServiceOperation::ChatLogout: return "chat-logout";
        case ServiceOperation::ChatJoinChannel: return "chat-join-channel";
        case ServiceOperation::ChatLeaveChannel: return "chat-leave-channel";
        case ServiceOperation::ChatSendMessage: return "chat-send-message";
        case ServiceOperation::CloudSaveSave: return "cloud-save-save";
        case ServiceOperation::CloudSaveLoad: return "cloud-save-load";
        case ServiceOperation::CloudSaveDelete: return "cloud-save-delete";
        case ServiceOperation::LeaderboardAddScore: return "leaderboard-add-score";
        case ServiceOperation::LeaderboardGetPlayerScore: return "leaderboard-get-player-score";
        case ServiceOperation::LeaderboardGetScores: return "leaderboard-get-scores";
        case ServiceOperation::AnalyticsRecordEvent: return "analytics-record-event";
        case ServiceOperation::Count_: break;
    }
    return "unknown";
}

// The call is counted first, so failing calls are included. Of the queued failures, the oldest one
// that fits the player is used, and at most one per call.
ServiceControls::Plan ServiceControls::Begin(ServiceOperation operation, std::string_view playerId) {
    const std::size_t index = Index(operation);
    ++counts_[index];
    Plan plan;
    plan.latency = Latency(operation);
    auto& failures = failures_[index];
    for (auto it = failures.begin(); it != failures.end(); ++it) {
        // An empty player id fits everybody. A failure aimed at someone else is passed over
        // without being used up.
        if (!it->playerId.empty() && it->playerId != playerId) continue;
        plan.failure = it->error;
        // With times 2, the first call leaves 1 and the second reaches 0 and removes the entry. A
        // remaining of -1 fails the first test, so it is neither counted down nor removed. The
        // error was copied before, and the loop must end here because erasing invalidates the
        // iterator.
        if (it->remaining > 0 && --it->remaining == 0) failures.erase(it);
        break;
    }
    return plan;
}

// Failures queue up behind earlier ones: two of error A followed by one of error B give A, A, B. A
// null error is ignored, since a plan could not tell it from success.
void ServiceControls::FailNext(ServiceOperation operation, std::exception_ptr error, int times, std::string playerId) {
    if (times <= 0 || !error) return;
    failures_[Index(operation)].push_back({std::move(error), times, std::move(playerId)});
}

// The -1 marks a failure without end. Failures queued later for the same players are not reached
// until this one is cleared.
void ServiceControls::FailAlways(ServiceOperation operation, std::exception_ptr error, std::string playerId) {
    if (!error) return;
    failures_[Index(operation)].push_back({std::move(error), -1, std::move(playerId)});
}

void ServiceControls::ClearFailures(ServiceOperation operation) { failures_[Index(operation)].clear(); }

void ServiceControls::ClearAllFailures() {
    for (auto& failures : failures_) failures.clear();
}

void ServiceControls::SetLatency(ServiceOperation operation, double seconds) {
    latency_[Index(operation)] = CleanSeconds(seconds);
    // The flag is separate from the value so that a latency of 0 can be set on purpose and still
    // override the default.
    hasLatency_[Index(operation)] = true;
}

void ServiceControls::SetDefaultLatency(double seconds) { defaultLatency_ = CleanSeconds(seconds); }

// The default is looked up at each call, so changing it also affects operations without a latency
// of their own.
double ServiceControls::Latency(ServiceOperation operation) const {
    return hasLatency_[Index(operation)] ? latency_[Index(operation)] : defaultLatency_;
}

int ServiceControls::TotalCallCount() const { return std::accumulate(counts_.begin(), counts_.end(), 0); }

// Only the counts start over; queued failures and latencies stay as they are.
void ServiceControls::ResetCallCounts() { counts_.fill(0); }

}  // namespace engine
