// The network helpers: remote id lists, whether the lobby backs a player's record, the throttled
// refresh, client call targets and the small platform questions.
#include "network/helpers/network_helpers.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "engine/net/loopback_transport.h"
#include "engine/net/network_manager.h"
#include "engine/system/internet_reachability.h"
#include "network/connection/lobby_player_keys.h"
#include "network/lobby/lobby_test_support.h"

namespace vexmold::lobby_testing {
namespace {

// Starts each test with a two-member lobby: the host published client id 0 and the name "Hosty",
// the guest client id 5 and the name "Wren". These values are what the records in the tests are
// compared with. No network session runs until a test calls StartNetwork, so before that neither
// runtime takes the server shortcut.
class NetworkHelpersTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        engine::CreateLobbyOptions created;
        created.player.data = {{LobbyPlayerKeys::USERNAME_KEY, {"Hosty", engine::DataVisibility::Member}},
                               {LobbyPlayerKeys::CLIENT_ID_KEY, {"0", engine::DataVisibility::Member}}};
        auto create = host.In([&] { return host.Manager().CreateLobby("World", 4, created); });
        Await(create);
        ASSERT_TRUE(create.IsCompleted());
        lobbyId = create.Result().id;
        engine::JoinLobbyOptions joined;
        joined.player.data = {{LobbyPlayerKeys::USERNAME_KEY, {"Wren", engine::DataVisibility::Member}},
                              {LobbyPlayerKeys::CLIENT_ID_KEY, {"5", engine::DataVisibility::Member}}};
        auto join = guest.In([&] { return guest.Manager().JoinLobbyById(lobbyId, joined); });
        Await(join);
        ASSERT_TRUE(join.IsCompleted());
        RunFor(3.0);
    }
    void SetRemoteValue(const char* key, const char* value) {
        services.RemoteConfig().Set(key, value);
        // The fetch runs in the guest's runtime because the list tests ask their questions there.
        auto fetch = guest.In([&] { return Online(guest).RemoteConfig()->FetchConfigsAsync(); });
        Await(fetch);
    }
    // The host's runtime hosts a network session and the guest's joins it.
    void StartNetwork() {
        // Both peers must share this one loopback network, and each needs its transport before it
        // starts, or the client has no host to reach.
        const auto network = engine::LoopbackNetwork::Create();
        for (LobbyPeer* peer : {&host, &guest}) {
            peer->In([&] {
                peer->runtime->Get<engine::NetworkManager>().SetTransport(
                    std::make_unique<engine::LoopbackTransport>(network));
                return 0;
            });
        }
        ASSERT_TRUE(host.In([] { return engine::NetworkManager::Singleton()->StartHost(); }));
        ASSERT_TRUE(guest.In([] { return engine::NetworkManager::Singleton()->StartClient(); }));
        // Bounded at 100 steps, so a connection that never completes fails the assertion below
        // instead of hanging the test.
        for (int i = 0; i < 100 && !guestRuntime.Get<engine::NetworkManager>().IsConnectedClient(); ++i)
            Step();
        ASSERT_TRUE(guestRuntime.Get<engine::NetworkManager>().IsConnectedClient());
    }
    // Builds a verified record; tests that need an unverified one clear the flag on a copy.
    PlayerData Record(std::uint64_t clientId, std::string playerId, std::string username) const {
        return PlayerData{clientId, std::move(playerId), std::move(username), 1, {}, true};
    }

    std::string lobbyId;
};

// The admin text mixes all the separators and ends in several at once, so it also produces empty
// pieces that must match nothing.
TEST_F(NetworkHelpersTest, RemoteIdListsSplitOnEverySeparatorAndMatchTrimmedIds) {
    SetRemoteValue(NetworkHelpers::ADMIN_PLAYERS_KEY, "a, b;c\nd\r\ne\t f ,, ");
    SetRemoteValue(NetworkHelpers::BLOCKED_PLAYERS_KEY, "x;y");
    guest.In([&] {
        for (const char* id : {"a", "b", "c", "d", "e", "f"})
            EXPECT_TRUE(NetworkHelpers::IsRemoteAdmin(*guest.runtime, id)) << id;
        // The empty id is refused outright, " a" fails because the id asked for is not trimmed,
        // "g" is in neither list, and "x" is only in the blocked list, which shows that the two
        // keys stay apart.
        for (const char* id : {"", " a", "g", "x"})
            EXPECT_FALSE(NetworkHelpers::IsRemoteAdmin(*guest.runtime, id)) << "'" << id << "'";
        EXPECT_TRUE(NetworkHelpers::IsInRemoteListB(*guest.runtime, "y"));
        EXPECT_FALSE(NetworkHelpers::IsInRemoteListB(*guest.runtime, "a"));
        return 0;
    });
    // A fresh runtime has no remote configuration service, so the question must come back false
    // rather than fail.
    engine::Runtime bare;
    engine::Runtime::Scope scope(bare);
    EXPECT_FALSE(NetworkHelpers::IsRemoteAdmin(bare, "a")) << "no remote configuration service";
}

// Runs in three stages: the answers of the duplicate check, the table of lobby comparisons, and
// then a live session in which the server shortcut applies to the host alone.
TEST_F(NetworkHelpersTest, TheLobbyBacksARecordOnlyWhenIdNameAndPublishedClientIdAgree) {
    const std::string hostId = host.PlayerId();
    const std::string guestId = guest.PlayerId();
    struct Case {
        const char* what;
        PlayerData record;
        bool backed;
    };
    // The refused rows reach different exits of the check. Client 0 with the guest's id stops at
    // the host rule, 6 differs from the published 5, "Impostor" fails the final name comparison,
    // and "stranger" is not a member at all.
    const Case cases[] = {
        {"the host's own client", Record(0, hostId, "Hosty"), true},
        {"a member with its published id and name", Record(5, guestId, "Wren"), true},
        {"client 0 that is not the lobby's host", Record(0, guestId, "Wren"), false},
        {"another client id than published", Record(6, guestId, "Wren"), false},
        {"another name", Record(5, guestId, "Impostor"), false},
        {"no such member", Record(9, "stranger", "Wren"), false},
    };
    guest.In([&] {
        // This record is right in every other respect, so the refusal can only come from the
        // missing duplicate check.
        EXPECT_FALSE(NetworkHelpers::IsLobbyBackedPlayer(*guest.runtime, Record(5, guestId, "Wren")))
            << "no duplicate check yet";
        NetworkHelpers::SetDuplicateIdCheck(*guest.runtime,
                                            [](const std::string&) { return std::optional<bool>(false); });
        for (const Case& c : cases) {
            EXPECT_EQ(NetworkHelpers::IsLobbyBackedPlayer(*guest.runtime, c.record), c.backed) << c.what;
            EXPECT_EQ(NetworkHelpers::IsVerifiedLobbyPlayer(*guest.runtime, &c.record), c.backed) << c.what;
        }
        NetworkHelpers::SetDuplicateIdCheck(*guest.runtime,
                                            [](const std::string&) { return std::optional<bool>(true); });
        EXPECT_FALSE(NetworkHelpers::IsLobbyBackedPlayer(*guest.runtime, Record(5, guestId, "Wren")))
            << "a duplicated id";
        NetworkHelpers::SetDuplicateIdCheck(*guest.runtime,
                                            [](const std::string&) { return std::optional<bool>(); });
        EXPECT_FALSE(NetworkHelpers::IsLobbyBackedPlayer(*guest.runtime, Record(5, guestId, "Wren")))
            << "not yet answered";
        // Restores the answer "not duplicated", which the guest's expectations after StartNetwork
        // depend on.
        NetworkHelpers::SetDuplicateIdCheck(*guest.runtime,
                                            [](const std::string&) { return std::optional<bool>(false); });
        return 0;
    });
    StartNetwork();
    host.In([&] {
        // The same stranger that the table refused is accepted here, because the host's manager is
        // a server and the check returns before it looks at the lobby.
        EXPECT_TRUE(NetworkHelpers::IsLobbyBackedPlayer(*host.runtime, Record(9, "stranger", "Anyone")))
            << "the host admitted it";
        return 0;
    });
    guest.In([&] {
        EXPECT_FALSE(NetworkHelpers::IsLobbyBackedPlayer(*guest.runtime, Record(9, "stranger", "Anyone")))
            << "a client checks";
        EXPECT_TRUE(NetworkHelpers::IsLobbyBackedPlayer(*guest.runtime, Record(5, guestId, "Wren")));
        // Called while the guest's runtime is current but given the host's, so it fails if the
        // helper reads the current runtime instead of its argument.
        EXPECT_TRUE(NetworkHelpers::IsLobbyBackedPlayer(*host.runtime, Record(9, "stranger", "Anyone")))
            << "the host's answer, whichever runtime is current";
        return 0;
    });
    EXPECT_FALSE(NetworkHelpers::IsVerifiedIdentity(nullptr));
    PlayerData unverified = Record(5, guestId, "Wren");
    unverified.isVerified = false;
    EXPECT_FALSE(NetworkHelpers::IsVerifiedIdentity(&unverified));
}

TEST_F(NetworkHelpersTest, FailedLookUpsRefreshTheLobbyAtMostOnceEveryTwoSeconds) {
    // Drops what the fixture's own lobby calls recorded, so the count at the end covers this test
    // alone.
    guest.backend->Clear();
    guest.In([&] {
        NetworkHelpers::SetDuplicateIdCheck(*guest.runtime,
                                            [](const std::string&) { return std::optional<bool>(false); });
        return 0;
    });
    const PlayerData stranger = Record(9, "stranger", "Wren");
    PlayerData unverified = stranger;
    unverified.isVerified = false;
    // The attempts fall at about 0.0, 0.1 and so on up to 2.4 s. The first one refreshes and opens
    // a 2 s interval, one at about 2.0 s refreshes again, and the next could come only at about
    // 4.0 s, hence two reads.
    for (int i = 0; i < 25; ++i) {
        guest.In([&] {
            NetworkHelpers::IsLobbyBackedPlayer(*guest.runtime, stranger);
            // The unverified record fails the same look-up, but its request returns before it
            // touches the throttle.
            NetworkHelpers::IsLobbyBackedPlayer(*guest.runtime, unverified);
            return 0;
        });
        RunFor(0.1);
    }
    EXPECT_EQ(guest.backend->Count("read"), 2) << "2.5 s of failed look-ups";
}

TEST_F(NetworkHelpersTest, CallTargetsPublishedIdsAndPlatformQuestions) {
    const std::uint64_t hostClient[] = {engine::NetworkManager::ServerClientId};
    host.In([&] {
        // Calling value() also requires the target list to be set: a list that is present but
        // empty addresses no one.
        EXPECT_TRUE(
            NetworkHelpers::RpcParamsExcept(*host.runtime, hostClient).send.targetClientIds.value().empty())
            << "no network session: no one";
        return 0;
    });
    StartNetwork();
    // Read from the guest's manager rather than assumed; the 5 published in the lobby is only test
    // data and plays no part here.
    const std::uint64_t guestClient = guestRuntime.Get<engine::NetworkManager>().LocalClientId();
    host.In([&] {
        EXPECT_EQ(NetworkHelpers::RpcParamsExcept(*host.runtime, hostClient).send.targetClientIds,
                  std::vector<std::uint64_t>{guestClient});
        // Neither id needs to be connected: RpcParamsFor passes on what it is given, in order.
        const std::uint64_t some[] = {5, 7};
        EXPECT_EQ(NetworkHelpers::RpcParamsFor(some).send.targetClientIds,
                  (std::vector<std::uint64_t>{5, 7}));
        EXPECT_TRUE(NetworkHelpers::IsLocalClient(*host.runtime, 0));
        return 0;
    });
    guest.In([&] {
        EXPECT_TRUE(NetworkHelpers::IsLocalClient(*guest.runtime, guestClient));
        EXPECT_FALSE(NetworkHelpers::IsLocalClient(*guest.runtime, 0));
        EXPECT_TRUE(NetworkHelpers::HasInternet(*guest.runtime));
        guest.runtime->Get<engine::InternetReachability>().SetReachability(
            engine::NetworkReachability::NotReachable);
        EXPECT_FALSE(NetworkHelpers::HasInternet(*guest.runtime));
        return 0;
    });

    // Blanks around a number are allowed. A sign of minus, a letter and 18446744073709551616, one
    // more than the largest 64-bit value, must all be refused.
    const std::pair<const char*, std::optional<std::uint64_t>> published[] = {
        {"42", 42},
        {" 7 ", 7},
        {"x", std::nullopt},
        {"-1", std::nullopt},
        {"18446744073709551616", std::nullopt}};
    for (const auto& [text, expected] : published) {
        engine::LobbyPlayer player;
        player.data[LobbyPlayerKeys::CLIENT_ID_KEY] = {text};
        // Starting from 99 shows that a failed read overwrites the output with 0 instead of
        // leaving the old value.
        std::uint64_t clientId = 99;
        EXPECT_EQ(NetworkHelpers::TryGetPublishedClientId(player, clientId), expected.has_value()) << text;
        EXPECT_EQ(clientId, expected.value_or(0)) << text;
    }
    std::uint64_t none = 99;
    EXPECT_FALSE(NetworkHelpers::TryGetPublishedClientId(engine::LobbyPlayer{}, none));
    EXPECT_EQ(none, 0u);

    // The first handler adds 2 and the third 20, so 22 proves that the throwing handler between
    // them did not stop the round. The call on a null event adds nothing, and the error is logged
    // once.
    engine::Event<int> action;
    int sum = 0;
    action.AddListener([&](int v) { sum += v; });
    action.AddListener([](int) { throw std::runtime_error("one bad handler"); });
    action.AddListener([&](int v) { sum += 10 * v; });
    NetworkHelpers::InvokeEach(&action, 2);
    NetworkHelpers::InvokeEach(static_cast<engine::Event<int>*>(nullptr), 2);
    EXPECT_EQ(sum, 22);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "one bad handler"), 1);

    // The machine running the test may have no IPv4 address, so both outcomes pass: a text that
    // parses as an address, or the exact documented message.
    try {
        const std::string address = NetworkHelpers::GetLocalIPv4Address();
        in_addr parsed{};
        EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), NetworkHelpers::NO_IPV4_ADDRESS_MESSAGE);
    }
}

}  // namespace
}  // namespace vexmold::lobby_testing
