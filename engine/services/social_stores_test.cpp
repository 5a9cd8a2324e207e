// The friends, relay and text chat services' rules.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/services/account_store.h"
#include "engine/services/chat_store.h"
#include "engine/services/friends_store.h"
#include "engine/services/relay_store.h"
#include "engine/services/service_test_util.h"

namespace engine {
namespace {

using testing_util::KindOf;
using testing_util::Reason;
using testing_util::ReasonOf;

// Three accounts, of which only bob gets a chosen name. The store takes clock and accounts, so it
// must stay declared after them: members are constructed in order of declaration.
class FriendsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* id : {"ann", "bob", "cat"}) accounts.Ensure(id);
        accounts.SetPlayerName("bob", "Bob");
    }
    ServiceClock clock;
    AccountStore accounts;
    FriendsStore friends{clock, accounts};
};

// Follows one pair from request to friendship to removal, checking both sides and what ann's
// listener hears.
TEST_F(FriendsStoreTest, RequestAnsweredByARequestBecomesAFriendshipWithOneIdOnBothSides) {
    std::vector<std::string> annAdded, annDeleted;
    // The callbacks are, in order, for added relationships, deleted ones and presence; the empty
    // third shows that a listener may leave one out.
    friends.Listen("ann", {[&](const Relationship& r) { annAdded.push_back(r.id); },
                           [&](const Relationship& r) { annDeleted.push_back(r.id); }, {}});

    const Relationship outgoing = friends.AddFriend("ann", "bob");
    EXPECT_EQ(outgoing.type, RelationshipType::OutgoingRequest);
    const auto incoming = friends.Relationships("bob", RelationshipType::IncomingRequest);
    ASSERT_EQ(incoming.size(), 1u);
    // Both sides hold the request under one id, each naming the other player as its member.
    EXPECT_EQ(incoming[0].id, outgoing.id);
    EXPECT_EQ(incoming[0].member.id, "ann");

    // The opposite request accepts the first one instead of making a second: the request is
    // deleted and a friendship with an id of its own takes its place.
    const Relationship friendship = friends.AddFriend("bob", "ann");
    EXPECT_EQ(friendship.type, RelationshipType::Friend);
    const auto annFriends = friends.Relationships("ann", RelationshipType::Friend);
    ASSERT_EQ(annFriends.size(), 1u);
    EXPECT_EQ(annFriends[0].id, friendship.id);
    EXPECT_EQ(annFriends[0].member.name, accounts.Find("bob")->playerName);
    EXPECT_GE(friendship.id.size(), 32u);
    EXPECT_NE(friendship.id, outgoing.id);
    EXPECT_EQ(friends.Relationships("ann").size(), 1u) << "the request is gone";
    // ann's listener heard two additions, her own request and then the friendship, and one
    // deletion, the request.
    EXPECT_EQ(annAdded, (std::vector<std::string>{outgoing.id, friendship.id}));
    EXPECT_EQ(annDeleted, std::vector<std::string>{outgoing.id});

    // ReasonOf gives -1 when no service error is thrown, which equals no reason, so a call that
    // wrongly succeeds fails the check.
    EXPECT_EQ(ReasonOf([&] { friends.AddFriend("ann", "bob"); }), Reason(ServiceReason::FriendsAlreadyExists));
    EXPECT_EQ(ReasonOf([&] { friends.AddFriend("ann", "ann"); }), Reason(ServiceReason::FriendsSelf));
    EXPECT_EQ(ReasonOf([&] { friends.AddFriend("ann", "nobody"); }), Reason(ServiceReason::FriendsPlayerNotFound));

    // bob's removal clears ann's side as well, and doing it again is an error, not a silent
    // success.
    friends.Delete("bob", RelationshipType::Friend, "ann");
    EXPECT_TRUE(friends.Relationships("ann").empty());
    EXPECT_EQ(ReasonOf([&] { friends.Delete("bob", RelationshipType::Friend, "ann"); }),
              Reason(ServiceReason::FriendsRelationshipNotFound));
}

TEST_F(FriendsStoreTest, RequestByNameAndRejection) {
    // The stored playerName is looked up because it is more than the "Bob" that SetUp passed; the
    // bare name finds nobody below.
    const Relationship request = friends.AddFriendByName("ann", accounts.Find("bob")->playerName);
    EXPECT_EQ(request.member.id, "bob");
    // Rejecting is deleting the incoming request from the receiver's side, which also removes the
    // sender's outgoing one.
    friends.Delete("bob", RelationshipType::IncomingRequest, "ann");
    EXPECT_TRUE(friends.Relationships("ann").empty());
    EXPECT_EQ(ReasonOf([&] { friends.AddFriendByName("ann", "Bob"); }), Reason(ServiceReason::FriendsPlayerNotFound))
        << "a name is found with its number";
}

TEST_F(FriendsStoreTest, BlockEndsTheFriendshipAndIsSeenByTheBlockerOnly) {
    friends.AddFriend("ann", "bob");
    friends.AddFriend("bob", "ann");
    const Relationship block = friends.AddBlock("ann", "bob");
    EXPECT_EQ(block.type, RelationshipType::Block);
    // The block replaces the friendship in ann's list, while bob's list is merely empty: he meets
    // the block only when his new request is refused.
    ASSERT_EQ(friends.Relationships("ann").size(), 1u);
    EXPECT_EQ(friends.Relationships("ann")[0].type, RelationshipType::Block);
    EXPECT_TRUE(friends.Relationships("bob").empty());
    EXPECT_EQ(ReasonOf([&] { friends.AddFriend("bob", "ann"); }), Reason(ServiceReason::FriendsBlocked));
    // Once ann lifts the block, the request refused just before goes through.
    friends.Delete("ann", RelationshipType::Block, "bob");
    EXPECT_NO_THROW(friends.AddFriend("bob", "ann"));
}

TEST_F(FriendsStoreTest, PresenceReachesFriendsOnlyAndInvisibleReadsAsOffline) {
    friends.AddFriend("ann", "bob");
    friends.AddFriend("bob", "ann");
    std::vector<Presence> bobHeard;
    int catHeard = 0;
    friends.Listen("bob", {{}, {}, [&](const std::string& id, const Presence& p) {
                               EXPECT_EQ(id, "ann");
                               bobHeard.push_back(p);
                           }});
    // cat has no friends here, so her listener must stay silent.
    friends.Listen("cat", {{}, {}, [&](const std::string&, const Presence&) { ++catHeard; }});

    clock.Advance(5.0);
    friends.SetPresence("ann", Availability::Busy, R"({"Lobby Id":"L1","Last Active":5})");
    ASSERT_EQ(bobHeard.size(), 1u);
    EXPECT_EQ(bobHeard[0].availability, Availability::Busy);
    // The clock was advanced by 5 before the change, and lastSeen carries that time.
    EXPECT_EQ(bobHeard[0].lastSeen, 5.0);
    EXPECT_EQ(friends.Relationships("bob")[0].member.presence->activity, R"({"Lobby Id":"L1","Last Active":5})");
    EXPECT_EQ(catHeard, 0);
    EXPECT_FALSE(friends.PresenceOf("cat", "ann").has_value());

    friends.SetPresence("ann", Availability::Invisible, R"({"Lobby Id":"L1"})");
    // The friend reads Offline and no activity, although ann's call passed a lobby along with
    // Invisible.
    EXPECT_EQ(friends.PresenceOf("bob", "ann")->availability, Availability::Offline);
    EXPECT_TRUE(friends.PresenceOf("bob", "ann")->activity.empty());

    // An activity must be a JSON object: the array and the quoted text are valid JSON of other
    // types, so parsing alone is not enough to be accepted.
    for (const char* bad : {"[1]", "not json", "\"text\""}) {
        EXPECT_EQ(ReasonOf([&] { friends.SetPresence("ann", Availability::Online, bad); }), Reason(ServiceReason::InvalidArgument))
            << bad;
    }
    EXPECT_EQ(ReasonOf([&] {
                  // The filler alone has the maximum length and the object around it adds 8
                  // characters, so this well-formed object is refused for its length.
                  friends.SetPresence("ann", Availability::Online, "{\"a\":\"" + std::string(FriendsStore::kMaxActivityLength, 'x') + "\"}");
              }),
              Reason(ServiceReason::InvalidArgument));
}

TEST(RelayStoreTest, AllocationJoinCodeAndConnectionLimit) {
    ServiceClock clock;
    RelayStore relay(clock);
    // The limit of 2 counts joined players without the host: a and b fit, c is refused as Full,
    // and a joining three times takes one place.
    const RelayAllocation allocation = relay.CreateAllocation("host", 2);
    const std::string code = relay.GetJoinCode("host", allocation.allocationId);
    EXPECT_EQ(relay.GetJoinCode("host", allocation.allocationId), code) << "one code per allocation";
    // The code is given to the player who made the allocation; a guest asking with the right id
    // gets InvalidArgument.
    EXPECT_EQ(ReasonOf([&] { relay.GetJoinCode("guest", allocation.allocationId); }), Reason(ServiceReason::InvalidArgument));

    const RelayJoinAllocation first = relay.JoinAllocation("a", code);
    EXPECT_EQ(first.hostAllocationId, allocation.allocationId);
    EXPECT_NE(first.allocationId, allocation.allocationId);
    EXPECT_EQ(relay.JoinAllocation("a", code).allocationId, first.allocationId) << "joining again keeps the place";
    std::string typed = code;
    // std::tolower is undefined for negative values other than EOF, which a plain char can have,
    // hence the cast to unsigned char.
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(relay.JoinAllocation("a", typed).allocationId, first.allocationId) << "codes are read in any case";
    relay.JoinAllocation("b", code);
    // KindOf throws when the call does not, so a third player who gets in fails the test too.
    EXPECT_EQ(KindOf([&] { relay.JoinAllocation("c", code); }), ServiceErrorKind::Full);
    EXPECT_EQ(relay.JoinedCount(allocation.allocationId), 2);

    EXPECT_EQ(ReasonOf([&] { relay.JoinAllocation("c", "NOPE42"); }), Reason(ServiceReason::RelayJoinCodeNotFound));
    // An empty code is reported as not found, like an unknown one.
    EXPECT_EQ(ReasonOf([&] { relay.JoinAllocation("c", ""); }), Reason(ServiceReason::RelayJoinCodeNotFound));
    // Both sides of the range are tried: 0 and -1 are too few connections, 101 too many.
    for (int bad : {0, -1, 101}) {
        EXPECT_EQ(ReasonOf([&] { relay.CreateAllocation("host", bad); }), Reason(ServiceReason::InvalidArgument)) << bad;
    }
}

class ChatStoreTest : public ::testing::Test {
protected:
    // Records what one session's callbacks report, so that the tests can compare plain values.
    struct Client {
        std::vector<ChatMessage> messages;
        std::vector<std::string> left;
        int loggedOut = 0;
        int failed = 0;
        ChatStore::SessionId session = 0;
    };
    // The callbacks keep a reference to client, so it must stay in place while the session can
    // call them. They stand in the order message, channel left, logged out, connection failed.
    void Open(Client& client, const std::string& playerId) {
        client.session = chat.OpenSession({[&client](const ChatMessage& m) { client.messages.push_back(m); },
                                           [&client](const std::string& c) { client.left.push_back(c); },
                                           [&client] { ++client.loggedOut; }, [&client] { ++client.failed; }});
        chat.Login(client.session, playerId, playerId + "-name");
    }
    ServiceClock clock;
    ChatStore chat{clock};
    Client ann, bob;
};

TEST_F(ChatStoreTest, MessagesWithMetadataReachEveryMemberIncludingTheSender) {
    Open(ann, "ann");
    Open(bob, "bob");
    chat.JoinGroupChannel(ann.session, "room", true);
    chat.JoinGroupChannel(bob.session, "room", true);
    chat.JoinGroupChannel(bob.session, "room", true);  // twice changes nothing
    EXPECT_EQ(chat.MemberCount("room"), 2u);

    chat.SendMessage(ann.session, "room", "hello", "chat");
    // Sender and receiver get the same record. The size check also catches a doubled delivery,
    // which bob's repeated join must not cause.
    for (Client* client : {&ann, &bob}) {
        ASSERT_EQ(client->messages.size(), 1u);
        EXPECT_EQ(client->messages[0].text, "hello");
        EXPECT_EQ(client->messages[0].metadata, "chat");
        EXPECT_EQ(client->messages[0].senderPlayerId, "ann");
        EXPECT_EQ(client->messages[0].senderDisplayName, "ann-name");
    }

    chat.LeaveChannel(bob.session, "room");
    EXPECT_EQ(bob.left, std::vector<std::string>{"room"});
    chat.SendMessage(ann.session, "room", "again", "bubble");
    // Still the one message from before he left.
    EXPECT_EQ(bob.messages.size(), 1u);
    EXPECT_EQ(ReasonOf([&] { chat.SendMessage(bob.session, "room", "x", ""); }), Reason(ServiceReason::ChatNotInChannel));
    EXPECT_EQ(ReasonOf([&] { chat.LeaveChannel(bob.session, "room"); }), Reason(ServiceReason::ChatNotInChannel));
}

TEST_F(ChatStoreTest, ConnectionLossAndLogoutEndMembership) {
    Open(ann, "ann");
    chat.JoinGroupChannel(ann.session, "room", true);
    chat.LoseConnection(ann.session);
    // A lost connection raises both callbacks, while the plain logout below raises only the first.
    EXPECT_EQ(ann.loggedOut, 1);
    EXPECT_EQ(ann.failed, 1);
    EXPECT_FALSE(chat.IsLoggedIn(ann.session));
    EXPECT_TRUE(chat.ActiveChannels(ann.session).empty());
    EXPECT_EQ(chat.MemberCount("room"), 0u);
    // The session itself outlives the loss: joining needs a new login, which the same session id
    // accepts next.
    EXPECT_EQ(ReasonOf([&] { chat.JoinGroupChannel(ann.session, "room", true); }), Reason(ServiceReason::ChatNotLoggedIn));

    chat.Login(ann.session, "ann", "");
    chat.JoinGroupChannel(ann.session, "room", true);
    chat.Logout(ann.session);
    // One entry for two ended memberships: the logout reported the channel, the earlier loss did
    // not.
    EXPECT_EQ(ann.left, std::vector<std::string>{"room"});
    EXPECT_EQ(ann.loggedOut, 2);
    EXPECT_EQ(ann.failed, 1);

    chat.CloseSession(ann.session);
    // A closed session answers Disposed, unlike the lost one above, which could log in again.
    EXPECT_EQ(KindOf([&] { chat.Login(ann.session, "ann", ""); }), ServiceErrorKind::Disposed);
}

}  // namespace
}  // namespace engine
