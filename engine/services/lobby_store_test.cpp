/*
 * Drives the lobby store directly, with no runtimes or tasks in between, on a clock the tests
 * advance by hand. Lobbies come mostly from the fixture's helpers, members join them, and the
 * tests then compare what each caller may see or do. Refused calls are checked through ReasonOf
 * and KindOf, while Find shows the stored lobby itself, so a test can tell a refusal that changed
 * nothing from one that did. Because time is explicit, expiry and rate limits are checked at their
 * exact boundaries.
 */
#include "engine/services/lobby_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/service_test_util.h"

namespace engine {
namespace {

using testing_util::KindOf;
using testing_util::Reason;
using testing_util::ReasonOf;

// Records what one subscription hears.
struct Heard {
    std::vector<LobbyChanges> changes;
    int kicked = 0;
    std::vector<LobbyConnectionState> states;

    // The callbacks hold a pointer to this object, so it must stay at its address for as long as
    // the store can deliver to the sink; copying a Heard does not redirect them.
    LobbyEventSink Sink() {
        return {[this](const LobbyChanges& c) { changes.push_back(c); }, [this] { ++kicked; },
                [this](LobbyConnectionState s) { states.push_back(s); }};
    }
};

// GoogleTest builds a new fixture for each test, so lobbies, allowances and clock time never carry
// over from one to the next.
class LobbyStoreTest : public ::testing::Test {
protected:
    // A public lobby of "host" with a public and a member-only value in both data maps.
    Lobby MakeLobby(int maxPlayers = 4, bool isPrivate = false) {
        CreateLobbyOptions options;
        options.isPrivate = isPrivate;
        options.data = {{"map", {"Island", DataVisibility::Public}}, {"secret", {"s1", DataVisibility::Member}}};
        options.player.data = {{"username", {"Hosty", DataVisibility::Public}}, {"proof", {"p1", DataVisibility::Member}}};
        options.player.connectionInfo = "JOINCODE";
        // The result is the creator's own view, so it carries the lobby code and the member-only
        // values that other callers may not get.
        return store.Create("host", "World", maxPlayers, options);
    }
    JoinLobbyOptions Joiner(const std::string& proof = "p2") {
        JoinLobbyOptions options;
        options.player.data = {{"proof", {proof, DataVisibility::Member}}};
        return options;
    }

    // The store is constructed with the clock, so the clock is declared first: it then exists
    // before the store and is destroyed after it.
    ServiceClock clock;
    LobbyStore store{clock};
};

// One lobby is read through four views: the creator's, a stranger's Get, a stranger's Query, and
// that of a guest who has just joined.
TEST_F(LobbyStoreTest, MemberOnlyDataIsInvisibleToNonMembers) {
    const Lobby created = MakeLobby();
    EXPECT_EQ(created.data.at("secret").value, "s1");
    EXPECT_FALSE(created.lobbyCode.empty());

    const Lobby outside = store.Get("stranger", created.id);
    EXPECT_TRUE(outside.data.contains("map"));
    EXPECT_FALSE(outside.data.contains("secret"));
    ASSERT_EQ(outside.players.size(), 1u);
    EXPECT_TRUE(outside.players[0].data.contains("username"));
    EXPECT_FALSE(outside.players[0].data.contains("proof"));
    // The connection info and the lobby code have no visibility flag of their own; an outsider
    // gets them as empty strings, not as an error.
    EXPECT_TRUE(outside.players[0].connectionInfo.empty());
    EXPECT_TRUE(outside.lobbyCode.empty());

    // A listing returns whole lobbies too, so it has to apply the same filter as a single read.
    const auto listed = store.Query("stranger", {});
    ASSERT_EQ(listed.results.size(), 1u);
    EXPECT_FALSE(listed.results[0].data.contains("secret"));
    EXPECT_FALSE(listed.results[0].players[0].data.contains("proof"));

    // The join's own answer is already the member view, so a guest needs no second read to check
    // the host's proof. The host stays at index 0.
    const Lobby joined = store.JoinById("guest", created.id, Joiner());
    EXPECT_EQ(joined.data.at("secret").value, "s1");
    EXPECT_EQ(joined.players[0].data.at("proof").value, "p1");
    EXPECT_EQ(joined.players[0].connectionInfo, "JOINCODE");
}

TEST_F(LobbyStoreTest, HostOnlyCallsAreRefusedToOthers) {
    const Lobby lobby = MakeLobby();
    store.JoinById("guest", lobby.id, Joiner());
    const std::string id = lobby.id;
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // Members and strangers are refused alike. The last case shows that even the host may not edit
    // another player's entry, only remove that player.
    const std::vector<Case> cases = {
        {"update", [&] { store.Update("guest", id, {.name = std::string("Mine")}); }},
        {"update by stranger", [&] { store.Update("stranger", id, {.name = std::string("Mine")}); }},
        {"delete", [&] { store.Delete("guest", id); }},
        {"heartbeat", [&] { store.Heartbeat("guest", id); }},
        {"remove another", [&] { store.RemovePlayer("guest", id, "host"); }},
        {"update another's entry", [&] { store.UpdatePlayer("host", id, "guest", {}); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReasonOf(c.call), Reason(LobbyReason::Forbidden)) << c.name;
    }
    // A refusal must come before any write: the name is still the original and both players are
    // still in.
    const Lobby* now = store.Find(id);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->name, "World");
    EXPECT_EQ(now->players.size(), 2u);
}

TEST_F(LobbyStoreTest, MissingLobbiesAndPlayersHaveTheirReasons) {
    const Lobby lobby = MakeLobby();
    // Here the lobby exists and only the membership is lacking, so the reason is about the player;
    // the next call names no existing lobby and gets the other reason.
    EXPECT_EQ(ReasonOf([&] { store.Reconnect("stranger", lobby.id); }), Reason(LobbyReason::PlayerNotFound));
    EXPECT_EQ(ReasonOf([&] { store.Reconnect("host", "nope"); }), Reason(LobbyReason::LobbyNotFound));
    EXPECT_EQ(ReasonOf([&] { store.RemovePlayer("host", lobby.id, "stranger"); }), Reason(LobbyReason::PlayerNotFound));
    // The caller names itself, so the rule against editing others does not apply and the missing
    // membership decides the reason.
    EXPECT_EQ(ReasonOf([&] { store.UpdatePlayer("stranger", lobby.id, "stranger", {}); }),
              Reason(LobbyReason::PlayerNotFound));
    EXPECT_EQ(ReasonOf([&] { store.JoinByCode("guest", "ZZZZZZ", Joiner()); }), Reason(LobbyReason::LobbyNotFound));
    EXPECT_EQ(ReasonOf([&] { store.Delete("host", "nope"); }), Reason(LobbyReason::LobbyNotFound));
    clock.Advance(1.0);  // the failed reconnect above used the host's allowance
    EXPECT_EQ(store.Reconnect("host", lobby.id).data.at("secret").value, "s1");
}

TEST_F(LobbyStoreTest, JoinRules) {
    // With a limit of 2 and the host already seated, 2 - 1 = 1 slot is free: the guest takes it
    // and the third player finds the lobby full.
    const Lobby lobby = MakeLobby(2);
    // Joining twice is a conflict. It is tried while a slot is still free, so that fullness cannot
    // be the cause.
    EXPECT_EQ(ReasonOf([&] { store.JoinById("host", lobby.id, Joiner()); }), Reason(LobbyReason::LobbyConflict));
    store.JoinById("guest", lobby.id, Joiner());
    EXPECT_EQ(KindOf([&] { store.JoinById("third", lobby.id, Joiner()); }), ServiceErrorKind::Full);
    EXPECT_EQ(ReasonOf([&] { store.JoinById("third", lobby.id, Joiner()); }), Reason(LobbyReason::LobbyFull));

    const Lobby hidden = MakeLobby(4, true);
    // There is room here, so privacy alone refuses the join and the read by id; the code then
    // admits the same player.
    EXPECT_EQ(ReasonOf([&] { store.JoinById("guest", hidden.id, Joiner()); }), Reason(LobbyReason::Forbidden));
    EXPECT_EQ(ReasonOf([&] { store.Get("guest", hidden.id); }), Reason(LobbyReason::Forbidden));
    const Lobby byCode = store.JoinByCode("guest", hidden.lobbyCode, Joiner());
    EXPECT_EQ(byCode.id, hidden.id);
    EXPECT_TRUE(byCode.HasPlayer("guest"));
}

TEST_F(LobbyStoreTest, VersionGrowsWithEveryChange) {
    const Lobby lobby = MakeLobby();
    const std::string id = lobby.id;
    int last = lobby.version;
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The order matters: the guest must join before its entry can change and leaves last, and
    // "map" is set before it is removed.
    const std::vector<Step> steps = {
        {"join", [&] { store.JoinById("guest", id, Joiner()); }},
        {"lobby data", [&] { store.Update("host", id, {.data = {{"map", DataObject{"Farm"}}}}); }},
        {"remove a value", [&] { store.Update("host", id, {.data = {{"map", std::nullopt}}}); }},
        {"player data", [&] { store.UpdatePlayer("guest", id, "guest", {.data = {{"clientId", DataObject{"3"}}}}); }},
        {"allocation", [&] { store.UpdatePlayer("guest", id, "guest", {.allocationId = std::string("a1")}); }},
        {"leave", [&] { store.RemovePlayer("guest", id, "guest"); }},
    };
    for (const auto& step : steps) {
        step.change();
        // Find takes no player id, so looking after each step does not spend anyone's read
        // allowance.
        const int now = store.Find(id)->version;
        // Only growth is required, not a step of exactly one, so a change may raise the version by
        // more.
        EXPECT_GT(now, last) << step.name;
        last = now;
    }
    // An empty optional erases the key; it does not leave an empty value behind.
    EXPECT_FALSE(store.Find(id)->data.contains("map"));
    store.Heartbeat("host", id);
    store.Get("host", id);
    EXPECT_EQ(store.Find(id)->version, last) << "heartbeats and reads change nothing";
}

TEST_F(LobbyStoreTest, LobbyExpiresWithoutHeartbeatsAndMembersHearIt) {
    const Lobby lobby = MakeLobby();
    store.JoinById("guest", lobby.id, Joiner());
    Heard host, guest;
    store.Subscribe("host", lobby.id, host.Sink());
    store.Subscribe("guest", lobby.id, guest.Sink());

    // With the default limits the lobby lives 30 s past its last heartbeat. The beat at 20 s moves
    // the end from 30 s to 50 s, so it is still there at 49 s and gone at 50 s.
    clock.Advance(20.0);
    store.Heartbeat("host", lobby.id);
    clock.Advance(29.0);
    ASSERT_NE(store.Find(lobby.id), nullptr) << "a heartbeat restarts the expiry";
    clock.Advance(1.0);
    EXPECT_EQ(store.Find(lobby.id), nullptr);
    for (Heard* heard : {&host, &guest}) {
        // Calling back() on an empty vector is undefined, so the assertion has to stop the test
        // first.
        ASSERT_FALSE(heard->changes.empty());
        EXPECT_TRUE(heard->changes.back().lobbyDeleted);
        EXPECT_EQ(heard->states.back(), LobbyConnectionState::Unsubscribed);
    }
    // Even a former member is told that the lobby is missing, not that the player is.
    EXPECT_EQ(ReasonOf([&] { store.Reconnect("guest", lobby.id); }), Reason(LobbyReason::LobbyNotFound));
}

TEST_F(LobbyStoreTest, ExpiryFollowsTheConfiguredTime) {
    store.SetLimits({.expirySeconds = 5.0});
    const Lobby lobby = MakeLobby();
    clock.Advance(4.9);
    EXPECT_NE(store.Find(lobby.id), nullptr);
    // The limit itself counts as expired: 4.9 + 0.1 reaches 5.0 and the lobby is gone without
    // going past it.
    clock.Advance(0.1);
    EXPECT_EQ(store.Find(lobby.id), nullptr);
}

// Reads of the host: accepted at 0 s, refused at 0 s and 0.5 s, accepted at 1.0 s. Had the refusal
// at 0.5 s counted, the last would come only half a second later and fail.
TEST_F(LobbyStoreTest, ReadsAndReconnectsAreRateLimitedPerPlayer) {
    const Lobby lobby = MakeLobby();
    store.JoinById("guest", lobby.id, Joiner());
    store.Get("host", lobby.id);
    EXPECT_EQ(KindOf([&] { store.Get("host", lobby.id); }), ServiceErrorKind::RateLimited);
    clock.Advance(0.5);
    EXPECT_EQ(ReasonOf([&] { store.Get("host", lobby.id); }), Reason(LobbyReason::RateLimited));
    store.Get("guest", lobby.id);       // another player has its own allowance
    store.Reconnect("host", lobby.id);  // reconnects are counted apart from reads
    EXPECT_EQ(ReasonOf([&] { store.Reconnect("host", lobby.id); }), Reason(LobbyReason::RateLimited));
    clock.Advance(0.5);  // refused calls do not push the allowance back
    EXPECT_NO_THROW(store.Get("host", lobby.id));
    clock.Advance(1.0);
    EXPECT_NO_THROW(store.Reconnect("host", lobby.id));
}

TEST_F(LobbyStoreTest, SubscriptionHandleSubscribesAgainAndUnsubscribesOnce) {
    const Lobby lobby = MakeLobby();
    Heard heard;
    const auto id = store.Subscribe("host", lobby.id, heard.Sink());
    // Both states are delivered before Subscribe returns, so they can be checked without waiting
    // for a frame.
    EXPECT_EQ(heard.states, (std::vector{LobbyConnectionState::Subscribing, LobbyConnectionState::Subscribed}));

    store.Unsubscribe(id);
    // Unsubscribing keeps the handle known to the store, which is why a second attempt gets its
    // own reason and SubscribeAgain works below.
    EXPECT_EQ(ReasonOf([&] { store.Unsubscribe(id); }), Reason(LobbyReason::AlreadyUnsubscribed));
    store.Update("host", lobby.id, {.name = std::string("Quiet")});
    EXPECT_TRUE(heard.changes.empty()) << "an unsubscribed handle hears nothing";

    heard.states.clear();
    store.SubscribeAgain(id);
    EXPECT_EQ(heard.states, (std::vector{LobbyConnectionState::Subscribing, LobbyConnectionState::Subscribed}));
    store.Update("host", lobby.id, {.name = std::string("Loud")});
    // Exactly one change arrives: the update made while unsubscribed is not replayed after
    // subscribing again.
    ASSERT_EQ(heard.changes.size(), 1u);
    EXPECT_TRUE(heard.changes[0].propertiesChanged);
    EXPECT_EQ(heard.changes[0].version, store.Find(lobby.id)->version);

    // An error state ends the subscription but not the handle, which can be subscribed again.
    store.FireConnectionState(lobby.id, "host", LobbyConnectionState::Error);
    EXPECT_FALSE(store.IsSubscribed(id));
    store.SubscribeAgain(id);
    EXPECT_TRUE(store.IsSubscribed(id));

    // Disposal is final. Both calls now fail as disposed, where an unsubscribed handle would still
    // accept SubscribeAgain.
    store.DisposeSubscription(id);
    EXPECT_EQ(KindOf([&] { store.SubscribeAgain(id); }), ServiceErrorKind::Disposed);
    EXPECT_EQ(KindOf([&] { store.Unsubscribe(id); }), ServiceErrorKind::Disposed);
    EXPECT_EQ(ReasonOf([&] { store.Subscribe("stranger", lobby.id, {}); }), Reason(LobbyReason::Forbidden));
}

TEST_F(LobbyStoreTest, RemovedPlayerIsKickedAndHostLeaveHandsTheLobbyOn) {
    const Lobby lobby = MakeLobby();
    store.JoinById("guest", lobby.id, Joiner());
    store.JoinById("third", lobby.id, Joiner());
    Heard guest, third;
    store.Subscribe("guest", lobby.id, guest.Sink());
    store.Subscribe("third", lobby.id, third.Sink());

    store.RemovePlayer("host", lobby.id, "third");
    EXPECT_EQ(third.kicked, 1);
    EXPECT_EQ(third.states.back(), LobbyConnectionState::Unsubscribed);
    // The guest subscribed after both joins, so the removal is the first change it hears.
    ASSERT_EQ(guest.changes.size(), 1u);
    EXPECT_EQ(guest.changes[0].playersLeft, std::vector<std::string>{"third"});

    store.RemovePlayer("host", lobby.id, "host");
    // The guest is the only member left, so the lobby passes to it. The heartbeat below proves the
    // new rights, as only a host may send one.
    EXPECT_EQ(store.Find(lobby.id)->hostId, "guest");
    EXPECT_TRUE(guest.changes.back().hostChanged);
    EXPECT_NO_THROW(store.Heartbeat("guest", lobby.id));

    store.RemovePlayer("guest", lobby.id, "guest");
    EXPECT_EQ(store.Find(lobby.id), nullptr) << "the last player out closes the lobby";
}

TEST_F(LobbyStoreTest, QueryListsPublicLobbiesWithFiltersOrderAndCap) {
    MakeLobby(2);
    MakeLobby(6);
    MakeLobby(4, true);
    CreateLobbyOptions farm;
    // These values name no visibility and are therefore public, which lets a stranger's filter
    // match on "level".
    farm.data = {{"map", {"Farm"}}, {"level", {"12"}}};
    const Lobby farmLobby = store.Create("other", "Farm world", 8, farm);

    EXPECT_EQ(store.Query("x", {}).results.size(), 3u) << "private lobbies are not listed";
    // The clock is not advanced between the creations, so the order has to hold for lobbies made
    // at the same moment.
    EXPECT_EQ(store.Query("x", {}).results.front().id, farmLobby.id) << "newest first";

    QueryLobbiesOptions options;
    // Of the public limits 2, 6 and 8 the filter keeps 6 and 8, and the ascending order puts 6
    // first.
    options.filters = {{LobbyField::MaxPlayers, FilterOp::GreaterOrEqual, "6"}};
    options.order = {{LobbyField::MaxPlayers, false}};
    auto result = store.Query("x", options);
    ASSERT_EQ(result.results.size(), 2u);
    EXPECT_EQ(result.results[0].maxPlayers, 6);
    EXPECT_EQ(result.results[1].maxPlayers, 8);

    // Compared as text, "12" would sort before "9" and miss. The lobbies without a "level" value
    // do not match.
    options.filters = {{LobbyField::Data, FilterOp::Greater, "9", "level"}};  // 12 > 9 as numbers
    result = store.Query("x", options);
    ASSERT_EQ(result.results.size(), 1u);
    EXPECT_EQ(result.results[0].id, farmLobby.id);

    options = {};
    options.count = 100;
    EXPECT_NO_THROW(store.Query("x", options));
    // Both values lie one step outside the accepted range of 1 to 100.
    for (int bad : {0, 101}) {
        options.count = bad;
        EXPECT_EQ(ReasonOf([&] { store.Query("x", options); }), Reason(LobbyReason::BadRequest)) << bad;
    }
    // The count is valid again, so the refusal can only come from comparing a numeric field with
    // text that is no number.
    options.count = 10;
    options.filters = {{LobbyField::AvailableSlots, FilterOp::Greater, "many"}};
    EXPECT_EQ(ReasonOf([&] { store.Query("x", options); }), Reason(LobbyReason::BadRequest));
}

TEST_F(LobbyStoreTest, DataValuesAndLimitsAreChecked) {
    const Lobby lobby = MakeLobby();
    // Taking the cap from the store keeps both sides of the boundary right when the default limit
    // changes: cap bytes pass, cap + 1 fail.
    const std::size_t cap = store.Limits().maxValueLength;
    EXPECT_NO_THROW(store.Update("host", lobby.id, {.data = {{"big", DataObject{std::string(cap, 'x')}}}}));
    EXPECT_EQ(ReasonOf([&] { store.Update("host", lobby.id, {.data = {{"big", DataObject{std::string(cap + 1, 'x')}}}}); }),
              Reason(LobbyReason::ValidationError));
    EXPECT_EQ(store.Find(lobby.id)->data.at("big").value.size(), cap) << "a refused update changes nothing";
    EXPECT_EQ(ReasonOf([&] { store.UpdatePlayer("host", lobby.id, "host", {.data = {{"", DataObject{"v"}}}}); }),
              Reason(LobbyReason::ValidationError));
    for (int players : {0, 101}) {
        EXPECT_EQ(ReasonOf([&] { store.Create("host", "W", players, {}); }), Reason(LobbyReason::ValidationError)) << players;
    }
    EXPECT_EQ(ReasonOf([&] { store.Create("host", "", 4, {}); }), Reason(LobbyReason::ValidationError));
    // With two players in the lobby a limit of 1 could not hold them all, so the update is
    // refused.
    store.JoinById("guest", lobby.id, Joiner());
    EXPECT_EQ(ReasonOf([&] { store.Update("host", lobby.id, {.maxPlayers = 1}); }), Reason(LobbyReason::ValidationError));
}

}  // namespace
}  // namespace engine
