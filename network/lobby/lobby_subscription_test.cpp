// The lobby's event subscription: hints answered by paced reads, back-off, replacement after a
// disposed handle, and unsubscribing what a retired session still got.
#include <gtest/gtest.h>

#include "network/lobby/lobby_test_support.h"

namespace vexmold::lobby_testing {
namespace {

using engine::LobbyConnectionState;
using engine::LogLevel;
using engine::ServiceOperation;

// A read takes 0.5 s and five hints arrive 0.1 s after it starts. The hints wait for that read and
// then share one more, because it may have begun too early to contain their change.
TEST_F(LobbyTest, HintsArrivingDuringAReadCostExactlyOneFurtherRead) {
    const engine::Lobby lobby = HostLobby();
    GuestJoins(lobby.id);
    guest.backend->Clear();
    Controls().SetLatency(ServiceOperation::LobbyGet, 0.5);
    auto read = guest.In([&] { return guest.Manager().RefreshCurrentAsync(true); });
    RunFor(0.1);
    for (int i = 0; i < 4; ++i) Store().FireChanged(lobby.id);
    Store().FireKicked(lobby.id, guest.PlayerId());
    RunFor(5.0);
    EXPECT_TRUE(read.IsCompleted());
    // One read is the explicit refresh and one answers all five hints; the kick counts as a hint
    // like the changes.
    EXPECT_EQ(guest.backend->Count("read"), 2);

    Store().FireConnectionState(lobby.id, guest.PlayerId(), LobbyConnectionState::Unsynced);
    RunFor(3.0);
    EXPECT_EQ(guest.backend->Count("read"), 3) << "an unsynced report is a hint too";
}

// Three failures and then a success make four attempts and so three gaps. The later error report
// must reuse the handle instead of requesting a new one.
TEST_F(LobbyTest, TheSubscriptionBacksOffAfterFailuresAndResubscribesAfterAnErrorReport) {
    Controls().FailNext(ServiceOperation::LobbySubscribe, Unavailable(), 3);
    const engine::Lobby lobby = HostLobby();
    RunFor(8.0);
    // Jitter at its minimum: 1050, 2050, 4050 ms after each failed attempt (one frame later).
    const auto attempts = host.backend->Times("subscribe");
    const std::vector<double> expected = {1.05, 2.05, 4.05};
    const auto gaps = Gaps(attempts);
    ASSERT_EQ(gaps.size(), expected.size());
    for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i] + 0.01, 0.025) << i;
    EXPECT_EQ(log.Count(LogLevel::Warning, "Subscribing"), 1) << "one warning per run";
    const auto reads = host.backend->Times("read");
    // Guards the call to back() below, which is undefined on an empty vector.
    ASSERT_FALSE(reads.empty());
    EXPECT_GT(reads.back(), attempts.back()) << "a read follows the subscription to catch what was missed";

    host.backend->Clear();
    // The first run has ended by now, so this report has to start a new one.
    Store().FireConnectionState(lobby.id, host.PlayerId(), LobbyConnectionState::Error);
    RunFor(2.0);
    EXPECT_EQ(Controls().CallCount(ServiceOperation::LobbySubscribeAgain), 1)
        << "the same handle subscribes again";
    EXPECT_EQ(host.backend->Count("subscribe"), 0);
    EXPECT_EQ(host.backend->Count("read"), 1);
}

// The disposed error is only the inner cause of an unavailable error, so looking at the outermost
// error alone would choose back-off.
TEST_F(LobbyTest, ADisposedHandleAnywhereInTheErrorChainReplacesTheRecordWithoutBackOff) {
    const auto disposed =
        std::make_exception_ptr(engine::ServiceError::Disposed(engine::ServiceId::Lobby, "closed"));
    Controls().FailNext(
        ServiceOperation::LobbySubscribe,
        std::make_exception_ptr(engine::ServiceError(
            engine::ServiceId::Lobby, engine::ServiceErrorKind::Unavailable, 1, "wrapped", disposed)));
    const engine::Lobby lobby = HostLobby();
    const auto attempts = host.backend->Times("subscribe");
    ASSERT_EQ(attempts.size(), 2u);
    // The shortest back-off is 1.05 s, so a gap under 0.1 s shows that none was waited.
    EXPECT_LT(attempts[1] - attempts[0], 0.1);

    // The new record's handlers are the ones that answer.
    host.backend->Clear();
    Store().FireChanged(lobby.id);
    RunFor(2.0);
    EXPECT_EQ(host.backend->Count("read"), 1);
}

// The answer to the subscribe call takes 0.5 s and the session is suspended about 0.1 s after
// creation, so the handle arrives for a record that is already retired.
TEST_F(LobbyTest, AHandleThatArrivesForASuspendedSessionIsUnsubscribedAtOnce) {
    Controls().SetLatency(ServiceOperation::LobbySubscribe, 0.5);
    auto create = host.In([&] { return host.Manager().CreateLobby("World", 4); });
    Await(create);
    RunFor(0.1);
    ASSERT_EQ(host.backend->Count("subscribe"), 1);
    host.In([&] {
        host.Manager().SuspendCurrent();
        return 0;
    });
    RunFor(1.0);
    // At the time of the suspension the record held no handle yet, so the unsubscribe has to come
    // from the run once the answer is in.
    EXPECT_EQ(Controls().CallCount(ServiceOperation::LobbyUnsubscribe), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // A detached record ignores every later report.
    Store().FireConnectionState(create.Result().id, host.PlayerId(), LobbyConnectionState::Error);
    RunFor(2.0);
    EXPECT_EQ(Controls().CallCount(ServiceOperation::LobbySubscribeAgain), 0);
    EXPECT_EQ(host.backend->Count("subscribe"), 1);
}

// Each case hosts a lobby, lets its unsubscribe call fail once and retires the session; only the
// service being unavailable is worth a warning.
TEST_F(LobbyTest, UnsubscribingWarnsOnlyForUnexpectedFailures) {
    struct Case {
        const char* what;
        std::exception_ptr failure;
        int warnings;
    };
    const Case cases[] = {
        {"already unsubscribed", LobbyError(engine::LobbyReason::AlreadyUnsubscribed), 0},
        {"disposed",
         std::make_exception_ptr(engine::ServiceError::Disposed(engine::ServiceId::Lobby, "gone")), 0},
        {"unavailable", Unavailable(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostLobby();
        // Cleared after hosting, so that only messages from the clean-up are counted.
        log.Clear();
        Controls().FailNext(ServiceOperation::LobbyUnsubscribe, c.failure);
        auto cleanup = host.In([&] { return host.Manager().RetireSession(); });
        Await(cleanup);
        RunFor(0.5);
        EXPECT_EQ(log.Count(LogLevel::Warning, "Unsubscribing"), c.warnings);
    }
}

}  // namespace
}  // namespace vexmold::lobby_testing
