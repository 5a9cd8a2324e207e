// Creating, joining, replacing and retiring lobbies, snapshots and reads, against the embedded
// services on the virtual clock.
#include "network/lobby/lobby_session_manager.h"

#include <gtest/gtest.h>

#include "network/lobby/lobby_test_support.h"

namespace vexmold::lobby_testing {
namespace {

using engine::LogLevel;
using engine::ServiceOperation;

TEST_F(LobbyTest, ReadsWithinTheSpacingAnswerFromTheSnapshotUnlessForcedAndJoinTheReadInFlight) {
    const engine::Lobby lobby = HostLobby();
    host.backend->Clear();
    // Slow enough that the first read is still in flight when the next two refreshes ask.
    Controls().SetLatency(ServiceOperation::LobbyGet, 0.3);

    auto forced = host.In([&] { return host.Manager().RefreshCurrentAsync(true); });
    auto joined = host.In([&] { return host.Manager().RefreshCurrentAsync(true); });
    auto plain = host.In([&] { return host.Manager().RefreshCurrentAsync(false); });
    // The same state pointer means the same task, so the three calls share one request and the
    // count below is 1.
    EXPECT_EQ(joined.StatePointer(), forced.StatePointer());
    EXPECT_EQ(plain.StatePointer(), forced.StatePointer()) << "the last read is older than the spacing";
    Await(forced);
    EXPECT_TRUE(forced.Result().Succeeded);
    EXPECT_EQ(host.backend->Count("read"), 1);
    const double end = host.Now();

    // Inside the spacing an unforced refresh is complete at once: it carries the stored lobby, but
    // Succeeded is false because nothing was read.
    for (int i = 0; i < 2; ++i) {
        auto fromSnapshot = host.In([&] { return host.Manager().RefreshCurrentAsync(false); });
        ASSERT_TRUE(fromSnapshot.IsCompleted());
        EXPECT_FALSE(fromSnapshot.Result().Succeeded);
        ASSERT_TRUE(fromSnapshot.Result().Lobby);
        EXPECT_EQ(fromSnapshot.Result().Lobby->id, lobby.id);
    }
    EXPECT_EQ(host.backend->Count("read"), 1);

    // Forcing skips the answer from the snapshot, not the pacing, so this read is sent but has to
    // wait.
    auto again = host.In([&] { return host.Manager().RefreshLobbyAsync(true); });
    Await(again);
    ASSERT_EQ(host.backend->Count("read"), 2);
    // If the first read ended at 5.3, the second may be recorded no earlier than 6.4, less the
    // small tolerance for rounding.
    EXPECT_GE(host.backend->Times("read")[1] - end, 1.1 - 1e-4) << "paced from the end of the last read";
    ASSERT_TRUE(again.Result());
    EXPECT_EQ(again.Result()->id, lobby.id);
}

TEST_F(LobbyTest, AReadQueuedBehindAnotherIsNeverSentOnceItsSessionOrGenerationIsGone) {
    const engine::Lobby lobby = HostLobby();
    GuestJoins(lobby.id);
    guest.backend->Clear();
    Controls().SetLatency(ServiceOperation::LobbyGet, 0.5);
    // This read takes the turn and stays in flight for 0.5 seconds; the two after it have to
    // queue.
    auto first = guest.In([&] { return guest.Manager().ReadLobbyAsync(lobby.id); });
    auto queuedRefresh = guest.In([&] { return guest.Manager().RefreshCurrentAsync(true); });
    auto queuedRead = guest.In([&] { return guest.Manager().ReadLobbyAsync(lobby.id); });
    RunFor(0.1);
    // At 0.1 seconds the first read is running and the others are unsent, so one retirement covers
    // both situations.
    auto retirement = guest.In([&] { return guest.Manager().RetireSession(); });
    Await(first);
    // Long enough to expose a queued read that was still sent: with 1.1 seconds of spacing and 0.5
    // of latency they would go out about 1.1 and 2.7 seconds after the first one ended.
    RunFor(3.0);

    EXPECT_TRUE(first.IsCancelled()) << "its answer came after the retirement";
    ASSERT_TRUE(queuedRefresh.IsCompleted());
    // A dropped refresh completes with an empty result, whereas a dropped ReadLobbyAsync ends as
    // cancelled.
    EXPECT_FALSE(queuedRefresh.Result().Lobby);
    EXPECT_FALSE(queuedRefresh.Result().Succeeded);
    EXPECT_TRUE(queuedRead.IsCancelled());
    EXPECT_EQ(guest.backend->Count("read"), 1);
    EXPECT_TRUE(retirement.IsCompleted());
}

TEST_F(LobbyTest, AnswersOfALowerVersionOrAnotherLobbyLeaveTheSnapshotAndEqualOnesAreApplied) {
    const engine::Lobby lobby = HostLobby();
    const int version = host.Manager().CurrentLobby()->version;
    int updates = 0;
    host.Manager().LobbyUpdated().AddListener([&] { ++updates; });
    // Placed between the two counting handlers, so a count of 2 proves that the throw stopped
    // neither the one before nor the one after.
    host.Manager().LobbyUpdated().AddListener([] { throw std::runtime_error("a failing handler"); });
    host.Manager().LobbyUpdated().AddListener([&] { ++updates; });

    struct Case {
        const char* what;
        int versionChange;
        bool otherLobby;
        bool applied;
    };
    // The order matters: the last case raises the stored version, so any case put after it would
    // be compared with version + 1.
    const Case cases[] = {
        {"lower version", -1, false, false},
        {"another lobby", 0, true, false},
        {"same version", 0, false, true},
        {"higher version", 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Lobby answer = *host.Manager().CurrentLobby();
        answer.version = version + c.versionChange;
        // The name serves as a marker; the snapshot carries it only if this answer was applied.
        answer.name = c.what;
        if (c.otherLobby) answer.id = "elsewhere";
        host.backend->readOverride = [answer](const std::string&) {
            return engine::Task<engine::Lobby>::FromResult(answer);
        };
        updates = 0;
        auto refresh = host.In([&] { return host.Manager().RefreshCurrentAsync(true); });
        Await(refresh);
        EXPECT_EQ(refresh.Result().Succeeded, c.applied);
        EXPECT_EQ(host.Manager().CurrentLobby()->name == c.what, c.applied);
        EXPECT_EQ(host.Manager().CurrentLobby()->id, lobby.id);
        EXPECT_EQ(updates, c.applied ? 2 : 0) << "a failing handler does not stop the others";
    }
    // One error for each of the two applied cases; the rejected answers raise no update, so the
    // failing handler does not run.
    EXPECT_EQ(log.Count(LogLevel::Error, "a failing handler"), 2);
}

TEST_F(LobbyTest, ASnapshotWithoutThePlayerDeclaresTheSessionLost) {
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        log.Clear();
        const engine::Lobby lobby = HostLobby();
        GuestJoins(lobby.id);
        // Decides which way MarkLost goes: offline it retires the session itself, online it only
        // reports the loss.
        guest.link->online = online;
        const int generation = guest.Manager().Generation();

        // The host removes the guest; the kick event makes the guest read the lobby.
        Store().RemovePlayer(host.PlayerId(), lobby.id, guest.PlayerId());
        RunFor(2.0);
        EXPECT_EQ(log.Count(LogLevel::Warning, "missing from the lobby"), 1);
        if (!online) {
            EXPECT_EQ(guest.Manager().CurrentLobby(), nullptr);
            // The offline path raises the generation, so work begun for the lost session drops its
            // result.
            EXPECT_GT(guest.Manager().Generation(), generation);
            EXPECT_TRUE(guest.Shared()->resources.empty())
                << "the player was not found: nothing left to leave";
            continue;
        }
        // A network session runs: the connection manager is told and its leave flow retires it.
        EXPECT_EQ(guest.link->lastDisconnectCode, LobbySessionCore::LOBBY_LOST_REASON);
        ASSERT_EQ(guest.link->leaveMessages.size(), 1u);
        ASSERT_NE(guest.Manager().CurrentLobby(), nullptr)
            << "a lost session stays until the leave retires it";
        EXPECT_EQ(guest.Manager().Generation(), generation);
        // Plays the part of the leave flow by hand: suspend first, then retire, which at last
        // drops the session kept until now.
        guest.In([&] {
            guest.Manager().SuspendCurrent();
            return 0;
        });
        auto cleanup = guest.In([&] { return guest.Manager().RetireSession(); });
        Await(cleanup);
        EXPECT_EQ(guest.Manager().CurrentLobby(), nullptr);
        EXPECT_TRUE(guest.Shared()->resources.empty());
    }
}

TEST_F(LobbyTest, ALobbyThatIsGoneIsReportedNotFoundAndLost) {
    const engine::Lobby lobby = HostLobby();
    GuestJoins(lobby.id);
    // Deleted straight in the store, so neither manager asked for it and both still hold a session
    // for the lobby.
    Store().Delete(host.PlayerId(), lobby.id);
    auto refresh = guest.In([&] { return guest.Manager().RefreshCurrentAsync(true); });
    Await(refresh);
    EXPECT_TRUE(refresh.Result().NotFound);
    EXPECT_FALSE(refresh.Result().Lobby);
    RunFor(1.0);
    EXPECT_EQ(guest.Manager().CurrentLobby(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not found on refresh"), 2)
        << "the host's session and the guest's";
}

// The first create holds the lock while its request runs; the others wait. When it is answered the
// generation has moved on, so its lobby is recorded as retired and the call is cancelled. The
// second finds itself overtaken before sending. The third is adopted, and the clean-up, which
// gives way while replacements are pending, then deletes the first lobby. That makes two creates
// and one delete.
TEST_F(LobbyTest, OfSeveralCreatesOnlyTheLastIsAdoptedAndTheOvertakenLobbyIsDeleted) {
    Controls().SetLatency(ServiceOperation::LobbyCreate, 0.5);
    auto first = host.In([&] { return host.Manager().CreateLobby("first", 4); });
    auto second = host.In([&] { return host.Manager().CreateLobby("second", 4); });
    auto third = host.In([&] { return host.Manager().CreateLobby("third", 4); });
    Await(third);
    // The third create completes without waiting for the clean-up it starts, so the delete needs
    // time of its own.
    RunFor(1.0);

    EXPECT_TRUE(first.IsCancelled()) << "its service call was running when it was overtaken";
    EXPECT_TRUE(second.IsCancelled());
    ASSERT_TRUE(third.IsCompleted());
    EXPECT_EQ(host.backend->Count("create"), 2) << "the second never reached the service";
    EXPECT_EQ(host.backend->Count("delete"), 1);
    EXPECT_EQ(Store().LobbyCount(), 1u);
    EXPECT_NE(Store().Find(third.Result().id), nullptr);
    ASSERT_EQ(host.Shared()->resources.size(), 1u);
    EXPECT_FALSE(host.Shared()->resources[0]->retired);
    EXPECT_EQ(host.Manager().CurrentLobby()->name, "third");
}

TEST_F(LobbyTest, AJoinAnsweredAfterRetirementIsCancelledAndTheLobbyLeft) {
    const engine::Lobby lobby = HostLobby();
    Controls().SetLatency(ServiceOperation::LobbyJoinById, 0.5);
    auto join = guest.In([&] { return guest.Manager().JoinLobbyById(lobby.id); });
    RunFor(0.1);
    // Falls within the 0.5 seconds of the join, so the service still adds the guest although the
    // request is already overtaken.
    auto retirement = guest.In([&] { return guest.Manager().RetireSession(); });
    Await(join);
    RunFor(1.0);

    EXPECT_TRUE(join.IsCancelled());
    EXPECT_TRUE(retirement.IsCompleted());
    EXPECT_EQ(guest.Manager().CurrentLobby(), nullptr);
    // Both the retirement and the finished join start a clean-up. The lock runs them one after the
    // other, and the first drops the entry, so just one request is sent. It is a removal, not a
    // delete, because the guest did not create the lobby.
    EXPECT_EQ(guest.backend->Count("remove-player"), 1);
    ASSERT_NE(Store().Find(lobby.id), nullptr);
    EXPECT_FALSE(Store().Find(lobby.id)->HasPlayer(guest.PlayerId()));
    EXPECT_TRUE(guest.Shared()->resources.empty());
}

TEST_F(LobbyTest, ShutDownEndsTheSessionAndItsCleanUpOutlivesTheComponent) {
    const engine::Lobby lobby = HostLobby();
    // Keeps the delete request running while the component is destroyed below.
    Controls().SetLatency(ServiceOperation::LobbyDelete, 0.5);
    engine::Ref<engine::GameObject> holder(host.manager->GetGameObject());
    host.In([&] {
        // Disabling alone shuts the manager down through OnDisable; the later OnDestroy finds the
        // work already done.
        host.Manager().SetEnabled(false);
        return 0;
    });
    EXPECT_TRUE(host.Manager().IsShutDown());
    EXPECT_EQ(host.Manager().CurrentLobby(), nullptr);
    auto refused = host.In([&] { return host.Manager().CreateLobby("later", 4); });
    EXPECT_TRUE(refused.IsCancelled());

    engine::DestroyImmediate(holder.Get());
    RunFor(1.0);
    EXPECT_EQ(Store().Find(lobby.id), nullptr) << "the clean-up ran on after the component was gone";

    // A manager of the next scene shares the state and works as before.
    MakeManager(host);
    auto next = host.In([&] { return host.Manager().CreateLobby("next", 4); });
    Await(next);
    EXPECT_TRUE(next.IsCompleted());
    // Only the new lobby is listed: the earlier entry was erased from the shared state when its
    // delete succeeded.
    EXPECT_EQ(host.Shared()->resources.size(), 1u);
}

TEST_F(LobbyTest, AnUnrequestedConnectionLossRetiresTheSession) {
    const engine::Lobby lobby = HostLobby();
    // Reaches the listener added in OnStart, which retires in the background with no task to
    // await, hence the fixed run time.
    host.link->connectionLost.Invoke();
    RunFor(0.5);
    EXPECT_EQ(host.Manager().CurrentLobby(), nullptr);
    // The host created the lobby, so retiring the session deletes it instead of just leaving.
    EXPECT_EQ(Store().Find(lobby.id), nullptr);

    // Once shut down, the manager no longer listens.
    host.In([&] {
        host.Manager().SetEnabled(false);
        return 0;
    });
    EXPECT_EQ(host.link->connectionLost.ListenerCount(), 0u);
}

}  // namespace
}  // namespace vexmold::lobby_testing
