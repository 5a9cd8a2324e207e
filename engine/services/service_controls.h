// Test controls of the embedded services: every call is counted per operation, and a test can
// make calls of an operation fail (the next few, or all) and take a given time to answer.
#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ServiceOperation {
    Initialize,
    SignIn,
    SignOut,
    LinkProvider,
    UpdatePlayerName,
    DeleteAccount,
    LobbyCreate,
    LobbyJoinById,
    LobbyJoinByCode,
    LobbyQuery,
    LobbyGet,
    LobbyReconnect,
    LobbyUpdate,
    LobbyUpdatePlayer,
    LobbyRemovePlayer,
    LobbyDelete,
    LobbyHeartbeat,
    LobbySubscribe,
    LobbySubscribeAgain,
    LobbyUnsubscribe,
    RelayCreateAllocation,
    RelayGetJoinCode,
    RelayJoinAllocation,
    FriendsInitialize,
    FriendsRefresh,
    FriendsAdd,
    FriendsAddByName,
    FriendsDelete,
    FriendsBlock,
    FriendsSetPresence,
    CloudFunctionCall,
    RemoteConfigFetch,
    ModerationReport,
    ChatInitialize,
    ChatLogin,
    ChatLogout,
    ChatJoinChannel,
    ChatLeaveChannel,
    ChatSendMessage,
    CloudSaveSave,
    CloudSaveLoad,
    CloudSaveDelete,
    LeaderboardAddScore,
    LeaderboardGetPlayerScore,
    LeaderboardGetScores,
    AnalyticsRecordEvent,
    Count_,
};

inline constexpr std::size_t kServiceOperationCount = static_cast<std::size_t>(ServiceOperation::Count_);

std::string_view OperationName(ServiceOperation operation);

class ServiceControls {
public:
    // What one call must do before it reaches the service.
    struct Plan {
        std::exception_ptr failure;  // set: the call fails with it, the service is not called
        double latency = 0.0;        // seconds of the caller's clock until the call completes
    };

    // Counts the call and answers what it must do. An empty player matches only failures that
    // were injected without a player.
    Plan Begin(ServiceOperation operation, std::string_view playerId);

    // The next `times` calls of the operation (by `playerId`, or by anyone when empty) fail with
    // `error`. Injections of one operation are used in the order they were made.
    void FailNext(ServiceOperation operation, std::exception_ptr error, int times = 1, std::string playerId = {});
    // Every call of the operation fails until ClearFailures.
    void FailAlways(ServiceOperation operation, std::exception_ptr error, std::string playerId = {});
    void ClearFailures(ServiceOperation operation);
    void ClearAllFailures();

    // Seconds until calls of the operation complete; the default applies to operations without
    // their own latency. Negative or non-finite values count as 0.
    void SetLatency(ServiceOperation operation, double seconds);
    void SetDefaultLatency(double seconds);
    double Latency(ServiceOperation operation) const;

    int CallCount(ServiceOperation operation) const { return counts_[Index(operation)]; }
    int TotalCallCount() const;
    void ResetCallCounts();

private:
    struct Failure {
        std::exception_ptr error;
        int remaining;  // < 0: unlimited
        std::string playerId;
    };
    static std::size_t Index(ServiceOperation operation) { return static_cast<std::size_t>(operation); }

    std::array<int, kServiceOperationCount> counts_{};
    std::array<std::vector<Failure>, kServiceOperationCount> failures_{};
    std::array<double, kServiceOperationCount> latency_{};
    std::array<bool, kServiceOperationCount> hasLatency_{};
    double defaultLatency_ = 0.0;
};

}  // namespace engine
