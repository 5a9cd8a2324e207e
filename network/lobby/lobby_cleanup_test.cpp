// Deleting and leaving retired lobbies, and what the clean-up forgets or keeps.
#include <gtest/gtest.h>

#include "network/lobby/lobby_test_support.h"

namespace vexmold::lobby_testing {
namespace {

using engine::LogLevel;
using engine::ServiceOperation;

// Runs a host and a guest peer through creating, joining, handing over and retiring lobbies, and
// checks which service request ends each membership. The tests make a chosen service operation
// fail, let the virtual clock run, then read the outcome from the backend's request counts, the
// peer's resource list, the service's store and the log. A lobby id that stays in the resource
// list marks a clean-up still owed, which a later create or join picks up again.
bool Listed(const LobbyPeer& peer, const std::string& lobbyId) {
    for (const auto& resource : peer.Shared()->resources) {
        if (resource->lobbyId == lobbyId) return true;
    }
    return false;
}

TEST_F(LobbyTest, TheCleanUpForgetsALobbyThatIsGoneOrLeftAndKeepsOneItFailedToRemove) {
    struct Case {
        const char* what;
        bool joined;  // the guest leaves a joined lobby; else the host deletes its own
        // Null lets the service carry out the request normally.
        std::exception_ptr failure;
        // Whether the resource stays listed for another try; the same flag decides if a warning is
        // expected.
        bool kept;
    };
    const Case cases[] = {
        {"deleted", false, nullptr, false},
        {"delete answered lobby not found", false, LobbyError(engine::LobbyReason::LobbyNotFound), false},
        {"left", true, nullptr, false},
        {"remove-player answered player not found", true, LobbyError(engine::LobbyReason::PlayerNotFound),
         false},
        {"delete failed otherwise", false, Unavailable(), true},
        {"remove-player failed otherwise", true, Unavailable(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Lobby lobby = HostLobby();
        if (c.joined) GuestJoins(lobby.id);
        LobbyPeer& peer = c.joined ? guest : host;
        // Drops what the setup recorded, so the counts below cover the clean-up alone.
        peer.backend->Clear();
        log.Clear();
        // The failure is used up by one request, so the retry further down gets through.
        if (c.failure) {
            Controls().FailNext(
                c.joined ? ServiceOperation::LobbyRemovePlayer : ServiceOperation::LobbyDelete, c.failure);
        }
        auto cleanup = peer.In([&] { return peer.Manager().RetireSession(); });
        Await(cleanup);
        EXPECT_TRUE(cleanup.IsCompleted());
        EXPECT_EQ(peer.backend->Count(c.joined ? "remove-player" : "delete"), 1);
        EXPECT_EQ(Listed(peer, lobby.id), c.kept);
        EXPECT_EQ(log.Count(LogLevel::Warning, "Cleaning up"), c.kept ? 1 : 0);
        if (!c.kept) continue;

        // The next clean-up tries again, here the one at the end of the next create or join.
        if (c.joined) {
            GuestJoins(HostLobby().id);
        } else {
            HostLobby();
        }
        EXPECT_FALSE(Listed(peer, lobby.id));
        // The backend was not cleared in between: one request that failed plus one that worked. A
        // third would mean the new lobby was removed as well.
        EXPECT_EQ(peer.backend->Count(c.joined ? "remove-player" : "delete"), 2);
    }
}

TEST_F(LobbyTest, ACreatedLobbyWhoseSnapshotNamesAnotherHostIsLeftNotDeleted) {
    const engine::Lobby lobby = HostLobby();
    GuestJoins(lobby.id);
    engine::UpdateLobbyOptions handOver;
    handOver.hostId = guest.PlayerId();
    // The hand-over goes straight to the lobby service, so the host's manager learns of it only
    // through the change event and the read that follows.
    auto update = host.In([&] { return Online(host).Lobby()->UpdateLobbyAsync(lobby.id, handOver); });
    Await(update);
    RunFor(2.0);  // the change event makes the host read the lobby
    ASSERT_NE(host.Manager().CurrentLobby(), nullptr) << "not hosting a network session: nothing is lost";
    // The snapshot must already name the guest, or the clean-up would still see an own lobby and
    // the test would prove nothing.
    ASSERT_EQ(host.Manager().CurrentLobby()->hostId, guest.PlayerId());

    host.backend->Clear();
    auto cleanup = host.In([&] { return host.Manager().RetireSession(); });
    Await(cleanup);
    EXPECT_EQ(host.backend->Count("delete"), 0);
    EXPECT_EQ(host.backend->Count("remove-player"), 1);
    // The lobby has to survive for its new host, with the old one taken out of it.
    ASSERT_NE(Store().Find(lobby.id), nullptr);
    EXPECT_FALSE(Store().Find(lobby.id)->HasPlayer(host.PlayerId()));
}

TEST_F(LobbyTest, AHostingPlayerWhoseLobbyHasAnotherHostLosesTheSession) {
    const engine::Lobby lobby = HostLobby();
    GuestJoins(lobby.id);
    // The same hand-over left the lobby current in the test above; hosting the network session is
    // what turns it into a loss here.
    host.backend->host = true;  // as if hosting the network session
    host.link->online = true;
    engine::UpdateLobbyOptions handOver;
    handOver.hostId = guest.PlayerId();
    auto update = host.In([&] { return Online(host).Lobby()->UpdateLobbyAsync(lobby.id, handOver); });
    Await(update);
    RunFor(2.0);
    EXPECT_EQ(host.link->lastDisconnectCode, LobbySessionCore::HOST_LOST_REASON);
    ASSERT_EQ(host.link->leaveMessages.size(), 1u);
    EXPECT_EQ(host.link->leaveMessages[0], LobbyBackend::HOST_LOST_MESSAGE);

    // Without a connection manager instance the static leave path shows the dialog itself
    // (with no dialog in the scene, the information dialog logs its message).
    guest.link->online = true;
    guest.link->hasManager = false;
    // The guest is the lobby's host by now and acts in both calls, removing the old host first and
    // itself last.
    Store().RemovePlayer(guest.PlayerId(), lobby.id, host.PlayerId());
    Store().RemovePlayer(guest.PlayerId(), lobby.id, guest.PlayerId());
    RunFor(2.0);
    EXPECT_EQ(guest.link->lastDisconnectCode, LobbySessionCore::LOBBY_LOST_REASON);
    ASSERT_EQ(guest.link->leavesWithoutSession.size(), 1u);
    // Hides the fixture's capture, so only what the stored callback logs is counted.
    engine::LogCapture log;
    guest.link->leavesWithoutSession[0]();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, LobbyBackend::LOBBY_LOST_TITLE_KEY), 1);
}

TEST_F(LobbyTest, JoiningALobbyStillListedAsRetiredReusesItsResource) {
    const engine::Lobby lobby = HostLobby();
    GuestJoins(lobby.id);
    // The failed removal leaves the retired resource listed, which is the state the join has to
    // cope with.
    Controls().FailNext(ServiceOperation::LobbyRemovePlayer, Unavailable());
    auto cleanup = guest.In([&] { return guest.Manager().RetireSession(); });
    Await(cleanup);
    ASSERT_TRUE(Listed(guest, lobby.id));

    Store().RemovePlayer(host.PlayerId(), lobby.id, guest.PlayerId());  // the service let it go meanwhile
    GuestJoins(lobby.id);
    // A second entry for the same id would be dangerous: cleaning up the retired one would take
    // the player out of the lobby just joined.
    ASSERT_EQ(guest.Shared()->resources.size(), 1u);
    EXPECT_FALSE(guest.Shared()->resources[0]->retired);
    EXPECT_TRUE(Store().Find(lobby.id)->HasPlayer(guest.PlayerId()))
        << "the clean-up after the join left it alone";
}

}  // namespace
}  // namespace vexmold::lobby_testing
