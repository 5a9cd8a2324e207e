// Heartbeats of a created lobby and the membership recovery, against the embedded services on
// the virtual clock.
#include <gtest/gtest.h>

#include "network/lobby/lobby_test_support.h"

namespace vexmold::lobby_testing {
namespace {

using engine::LogLevel;
using engine::ServiceOperation;

// Exercises the periodic heartbeat, the recovery that probes with reconnect requests, and the
// triggers that start a membership check. Each test sets latencies or failures on the embedded
// services, advances the virtual clock, and compares the recorded request times with the expected
// schedule. The expected gaps combine the recovery's back-off with the pacer's spacing, whichever
// is longer. Warnings are counted too, since a run of failures should log once and not per
// attempt.
constexpr double kTolerance = 0.035;  // a few frames

TEST_F(LobbyTest, HeartbeatsComeEveryTenSecondsNeverOverlapAndWarnOncePerRunOfFailures) {
    // Cleared before the lobby is created, because the first heartbeat goes out during the
    // creation.
    host.backend->Clear();
    const engine::Lobby lobby = HostLobby();
    GuestJoins(lobby.id);
    RunFor(30.0);
    const auto beats = host.backend->Times("heartbeat");
    // Beats at about 0, 10, 20 and 30 s.
    ASSERT_EQ(beats.size(), 4u);
    EXPECT_LT(beats[0], 0.05) << "the first is sent as soon as the lobby is adopted";
    for (double gap : Gaps(beats)) EXPECT_NEAR(gap, 10.0, kTolerance);
    EXPECT_EQ(guest.backend->Count("heartbeat"), 0) << "a joined lobby sends none";

    // A heartbeat that takes 14 s delays the next to its end.
    Controls().SetLatency(ServiceOperation::LobbyHeartbeat, 14.0);
    host.backend->Clear();
    RunFor(45.0);
    const auto slow = host.backend->Times("heartbeat");
    // The first slow beat comes up to 10 s into the run and the others 14 s apart, so 45 s hold at
    // least three: 10, 24 and 38 s at the latest.
    ASSERT_GE(slow.size(), 3u);
    for (double gap : Gaps(slow)) EXPECT_NEAR(gap, 14.0, kTolerance);
    EXPECT_NE(Store().Find(lobby.id), nullptr) << "kept alive all along";

    // Three failures, a success, a failure: two warnings.
    Controls().SetLatency(ServiceOperation::LobbyHeartbeat, 0.0);
    // Longer than the 14 s a slow heartbeat may still need, so the next part starts at the normal
    // pace.
    RunFor(15.0);
    log.Clear();
    engine::LobbyLimits patient = Store().Limits();
    patient.expirySeconds = 60.0;  // three missed heartbeats would expire the lobby otherwise
    Store().SetLimits(patient);
    Controls().FailNext(ServiceOperation::LobbyHeartbeat, Unavailable(), 3);
    // Four heartbeats fall into 40 s: three fail under a single warning, and the fourth succeeds,
    // which allows the next failure to warn again.
    RunFor(40.0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "heartbeat"), 1);
    Controls().FailNext(ServiceOperation::LobbyHeartbeat, Unavailable(), 1);
    RunFor(12.0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "heartbeat"), 2);
}

TEST_F(LobbyTest, ARecoveryWhoseProbesKeepFailingBacksOffUntilItsWindowCloses) {
    const engine::Lobby lobby = HostLobby();
    GuestJoins(lobby.id);
    guest.backend->Clear();
    log.Clear();
    Controls().FailAlways(ServiceOperation::LobbyReconnect, Unavailable());

    guest.In([&] {
        guest.Manager().StartMembershipCheck(lobby.id);
        guest.Manager().StartMembershipCheck(lobby.id);  // joins the running recovery
        return 0;
    });
    const double start = guest.Now();
    // One second more than the recovery window, so the recovery has ended by then.
    RunFor(41.0);
    // Back-offs of 1, 2, 4, 5, 5 ... s after each failure (the first stretched by the pacer's
    // 1.1 s); none starts once less than 10 s of the 40 s window are left.
    const auto probes = guest.backend->Times("reconnect");
    // Seven gaps mean eight probes, the last at 1.1 + 2 + 4 + 4 * 5 = 27.1 s. The next would be
    // due at 32.1 s, when only 7.9 s of the window remain.
    const std::vector<double> expected = {1.1, 2.0, 4.0, 5.0, 5.0, 5.0, 5.0};
    const auto gaps = Gaps(probes);
    ASSERT_EQ(gaps.size(), expected.size());
    for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], kTolerance) << i;
    // The 40 s window less the 10 s margin.
    EXPECT_LE(probes.back() - start, 30.0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "membership failed"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not confirmed in time"), 1);
    EXPECT_NE(guest.Manager().CurrentLobby(), nullptr) << "an unconfirmed membership is not a lost one";

    // The next recovery waits 15 s after the end of this one.
    Controls().ClearFailures(ServiceOperation::LobbyReconnect);
    // The last probe at about 27.1 s plus its 5 s back-off, with a little allowance for frames.
    const double end = start + 32.2;  // the last back-off ran past the window's margin
    // Asked for at about 41 s, inside the pause that lasts until about 47.2 s; the check is held
    // back until then, not dropped.
    guest.In([&] {
        guest.Manager().StartMembershipCheck(lobby.id);
        return 0;
    });
    RunFor(20.0);
    const auto later = guest.backend->Times("reconnect");
    ASSERT_EQ(later.size(), probes.size() + 1);
    EXPECT_NEAR(later.back(), end + 15.0, 0.1);
}

TEST_F(LobbyTest, AProbeRefusedWithADoubtfulReasonAsksAForcedReadWhetherThePlayerIsStillAMember) {
    struct Case {
        const char* what;
        engine::LobbyReason reason;
        bool readFails;
        bool readLacksPlayer;
        bool lost;
        int probes;  // within 3 s
    };
    // Only a missing lobby settles the matter by itself. The other reasons need the read: it
    // clears the player, confirms the loss, or fails and so counts as a failed probe that is tried
    // again.
    const Case cases[] = {
        {"forbidden, the read shows the player", engine::LobbyReason::Forbidden, false, false, false, 1},
        {"player not found, the read fails", engine::LobbyReason::PlayerNotFound, true, false, false, 2},
        {"player not found, the read lacks the player", engine::LobbyReason::PlayerNotFound, false, true,
         true, 1},
        {"lobby not found", engine::LobbyReason::LobbyNotFound, false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Lobby lobby = HostLobby();
        GuestJoins(lobby.id);
        guest.backend->Clear();
        log.Clear();
        Controls().FailNext(ServiceOperation::LobbyReconnect, LobbyError(c.reason));
        if (c.readFails) Controls().FailNext(ServiceOperation::LobbyGet, Unavailable());
        if (c.readLacksPlayer) {
            // The store still lists the guest, so the read's answer is replaced by a copy of the
            // snapshot without that player.
            engine::Lobby without = *guest.Manager().CurrentLobby();
            std::erase_if(without.players,
                          [&](const engine::LobbyPlayer& p) { return p.id == guest.PlayerId(); });
            guest.backend->readOverride = [without](const std::string&) {
                return engine::Task<engine::Lobby>::FromResult(without);
            };
        }
        guest.In([&] {
            guest.Manager().StartMembershipCheck(lobby.id);
            return 0;
        });
        RunFor(3.0);
        // Later reads, including those of the next case, must reach the service again.
        guest.backend->readOverride = nullptr;

        EXPECT_EQ(guest.Manager().CurrentLobby() == nullptr, c.lost);
        EXPECT_EQ(guest.backend->Count("reconnect"), c.probes);
        // One read even where the read fails, because the second probe succeeds and needs none.
        EXPECT_EQ(guest.backend->Count("read"), c.reason == engine::LobbyReason::LobbyNotFound ? 0 : 1);
        // A refusal that the read can answer is no failure and logs nothing.
        EXPECT_EQ(log.Count(LogLevel::Warning, "membership failed"), c.readFails ? 1 : 0);
        if (c.readFails) {
            const auto probes = guest.backend->Times("reconnect");
            EXPECT_NEAR(probes[1] - probes[0], 1.1, kTolerance)
                << "a back-off of 1 s, stretched by the pacer";
        }
        RunFor(2.0);
    }
}

TEST_F(LobbyTest, MembershipChecksComeFromFocusAndEveryFifteenSecondsWhileOnline) {
    const engine::Lobby lobby = HostLobby();
    GuestJoins(lobby.id);
    guest.backend->Clear();

    guestRuntime.SetApplicationFocus(true);
    RunFor(0.5);
    guestRuntime.SetApplicationFocus(true);  // within 1 s of the last
    RunFor(1.0);
    // The second focus came 0.5 s after the first and is ignored, not postponed: a postponed probe
    // would have shown up by now.
    EXPECT_EQ(guest.backend->Count("reconnect"), 1);
    guestRuntime.SetApplicationPause(false);  // resuming counts like focus
    RunFor(2.0);
    EXPECT_EQ(guest.backend->Count("reconnect"), 2);

    guest.backend->Clear();
    // Longer than the 15 s period, so at least one round of the loop passes while offline.
    RunFor(16.0);
    EXPECT_EQ(guest.backend->Count("reconnect"), 0) << "offline, the loop checks nothing";
    guest.link->online = true;
    // A stretch of one period holds one round, wherever in it that round falls.
    RunFor(15.0);
    EXPECT_EQ(guest.backend->Count("reconnect"), 1);
}

}  // namespace
}  // namespace vexmold::lobby_testing
