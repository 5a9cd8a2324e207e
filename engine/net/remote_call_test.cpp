// Remote calls: argument kinds, classes that add calls to their base's, and client-call targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_object.h"
#include "engine/net/network_object_reference.h"
#include "engine/net/packed.h"
#include "engine/testing/loopback_session.h"

namespace engine {
namespace {

// Neither enumerator is zero, so a value zeroed on the way would match neither of them. The test
// sends Angry (7), which also differs from Parcel's default of Calm.
enum class Mood : std::uint8_t { Calm = 1, Angry = 7 };

struct Badge {
    std::string label;
    std::int32_t rank = 0;
    // The same function writes and reads, depending on the serializer it is given. The order of
    // the two calls is therefore the wire layout: label first, then rank.
    void NetworkSerialize(BufferSerializer& s) {
        s.SerializeValue(label);
        s.SerializeValue(rank);
    }
    bool operator==(const Badge&) const = default;
};

// One field for each argument of DeliverServerRpc, in the same order. Both that method and the
// test fill a Parcel by position, so a field added or moved here has to be added or moved there
// too.
struct Parcel {
    std::int64_t number = 0;
    Mood mood = Mood::Calm;
    double weight = 0.0;
    bool fragile = false;
    std::string text;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Color colour;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<bool> flags;
    Badge badge;
    std::vector<Badge> badges;
};

// Records what its calls received on the copy where the body ran. A test can then tell from the
// vectors of each peer's copy where a call was carried out and where it was not.
class Courier : public NetworkBehaviour {
public:
    std::vector<Parcel> delivered;
    std::vector<std::string> heard;
    std::vector<std::pair<NetworkBehaviour*, std::int32_t>> rated;

    void RateServerRpc(NetworkBehaviourReference target, Packed<std::int32_t> rating,
                       ServerRpcParams params = {}) {
        // The caller's own copy enters this body first. When RunsHere returns false the body ends
        // here, so nothing is recorded on a peer that should not run the call. RunsHere gets the
        // arguments because this line is the body's only chance to pass them on to the peer that
        // should.
        if (!RunsHere<&Courier::RateServerRpc>(params, target, rating)) return;
        // TryGet runs where the body runs, so the stored pointer is that peer's own object, or
        // null for an empty reference. The packed rating turns back into a plain integer here.
        rated.emplace_back(target.TryGet(), rating);
    }

    void DeliverServerRpc(std::int64_t number, Mood mood, double weight, bool fragile, std::string text,
                          Vec3 position, Quat rotation, Color colour, std::vector<int> numbers,
                          std::vector<std::string> words, std::vector<bool> flags, Badge badge,
                          std::vector<Badge> badges, ServerRpcParams params = {}) {
        if (!RunsHere<&Courier::DeliverServerRpc>(params, number, mood, weight, fragile, text, position,
                                                  rotation, colour, numbers, words, flags, badge, badges)) {
            return;
        }
        // Filled by position, so the arguments must stand in the order of Parcel's fields.
        delivered.push_back(Parcel{number, mood, weight, fragile, text, position, rotation, colour, numbers,
                                   words, flags, badge, badges});
    }
    void HearClientRpc(const std::string& text, ClientRpcParams params = {}) {
        if (!RunsHere<&Courier::HearClientRpc>(params, text)) return;
        heard.push_back(text);
    }

private:
    // The two server calls waive ownership because the tests make them from a client, on an object
    // the host spawned.
    RemoteCalls<Courier> remoteCalls{this, ServerRpc<&Courier::DeliverServerRpc>{.requireOwnership = false},
                                     ClientRpc<&Courier::HearClientRpc>{},
                                     ServerRpc<&Courier::RateServerRpc>{.requireOwnership = false}};
};

// Adds calls of its own after those of its base.
class LoudCourier : public Courier {
public:
    std::vector<int> shouts;
    void ShoutClientRpc(int volume, ClientRpcParams params = {}) {
        if (!RunsHere<&LoudCourier::ShoutClientRpc>(params, volume)) return;
        shouts.push_back(volume);
    }

private:
    // Base members are constructed before this one, so the table of Courier's calls comes first
    // and this one is second: level 1 in the forged message below, index 1 in RpcTables().
    RemoteCalls<LoudCourier> loudCalls{this, ClientRpc<&LoudCourier::ShoutClientRpc>{}};
};

class RemoteCallTest : public ::testing::Test {
protected:
    // Builds a host (index 0) and two clients (1 and 2), then spawns one courier on the host. The
    // order matters: prefabs are registered before a peer starts, the host runs before a client
    // connects, and the courier is spawned once both clients are connected.
    void SetUp() override {
        for (const char* name : {"host", "a", "b"}) {
            session.AddPeer(name, [](NetworkManager& manager) {
                // Each peer registers the prefab under the same name, so that a client can build
                // its own copy of what the host spawns. Only LoudCourier is added, as it brings
                // Courier's calls with it.
                manager.Config().prefabs.Add(Prefab{"Courier", [](GameObject& root) {
                                                        root.AddComponent<NetworkObject>();
                                                        root.AddComponent<LoudCourier>();
                                                    }});
            });
        }
        ASSERT_TRUE(Peer(0).In([&] { return Peer(0)->StartHost(); }));
        for (int i = 1; i < 3; ++i) {
            ASSERT_TRUE(Peer(i).In([&] { return Peer(i)->StartClient(); }));
            ASSERT_TRUE(session.StepUntil([&] { return Peer(i)->IsConnectedClient(); }));
        }
        // Keeps the host's copy. The tests read it directly to see what the server received, and
        // use On() for the copies of the other peers.
        courier = Peer(0).In([&] {
            auto* object =
                Instantiate(*Peer(0)->Config().prefabs.Find("Courier"))->GetComponent<NetworkObject>();
            object->Spawn();
            return object->GetComponent<LoudCourier>();
        });
        // Gives the spawn time to reach the clients. On(1) and On(2) find the object only after
        // that.
        session.Step(2);
    }
    LoopbackSession::Peer& Peer(int index) { return *session.Peers()[static_cast<std::size_t>(index)]; }
    // The copies on different peers are separate objects that share a network object id, so the id
    // of the host's copy finds the one on any peer.
    LoudCourier* On(int index) {
        return Peer(index)->FindSpawnedObject(courier->NetworkObjectId())->GetComponent<LoudCourier>();
    }

    LoopbackSession session;
    LoudCourier* courier = nullptr;
};

TEST_F(RemoteCallTest, ArgumentsOfEveryKindArriveIntact) {
    // The values are picked to show damage. The number does not fit in 32 bits, the text holds a
    // two-byte character, and an empty word sits between two others. The rotation has unit length
    // (0.36 + 0.64 = 1), and 3.25 is exact in binary, so plain equality can be used below.
    const Parcel sent{-1234567890123LL,
                      Mood::Angry,
                      3.25,
                      true,
                      "h\xC3\xA9llo",
                      {1.0f, -2.0f, 3.5f},
                      QuatXYZW(0.0f, 0.6f, 0.0f, 0.8f),
                      Color(0.1f, 0.2f, 0.3f, 0.4f),
                      {1, -2, 3},
                      {"a", "", "ccc"},
                      {true, false, true},
                      {"gold", 3},
                      {{"x", 1}, {"y", 2}}};
    // The call is made on client 1's copy, while the result is read from the host's.
    Peer(1).In([&] {
        On(1)->DeliverServerRpc(sent.number, sent.mood, sent.weight, sent.fragile, sent.text, sent.position,
                                sent.rotation, sent.colour, sent.numbers, sent.words, sent.flags, sent.badge,
                                sent.badges);
    });
    session.Step(2);
    // An assertion rather than an expectation, since the next line takes element 0.
    ASSERT_EQ(courier->delivered.size(), 1u);
    const Parcel& got = courier->delivered[0];
    EXPECT_EQ(got.number, sent.number);
    EXPECT_EQ(got.mood, Mood::Angry);
    EXPECT_EQ(got.weight, 3.25);
    EXPECT_TRUE(got.fragile);
    EXPECT_EQ(got.text, sent.text);
    EXPECT_EQ(got.position, sent.position);
    EXPECT_EQ(got.rotation, sent.rotation);
    EXPECT_EQ(got.colour, sent.colour);
    EXPECT_EQ(got.numbers, sent.numbers);
    EXPECT_EQ(got.words, sent.words);
    EXPECT_EQ(got.flags, sent.flags);
    EXPECT_EQ(got.badge, sent.badge);
    EXPECT_EQ(got.badges, sent.badges);
}

TEST_F(RemoteCallTest, ClientCallsReachTheirTargetsOnlyAndBaseAndDerivedCallsBothWork) {
    const std::uint64_t a = Peer(1)->LocalClientId();
    const std::uint64_t b = Peer(2)->LocalClientId();
    Peer(0).In([&] {
        // 999 belongs to no client. The call must still reach b, and the host must not run it
        // itself because it is not on the list.
        courier->HearClientRpc("to b and a stranger", ClientRpcParams::To({b, 999}));
        courier->HearClientRpc("all but a", ClientRpcParams::AllExcept({a}));
        // An empty list means nobody, not everybody: this text appears in none of the three lists
        // below.
        courier->HearClientRpc("to nobody", ClientRpcParams::To({}));
        // Default parameters reach all three peers, the host among them, so each copy ends up with
        // {11}.
        courier->ShoutClientRpc(11);
    });
    session.Step(2);
    EXPECT_EQ(On(0)->heard, std::vector<std::string>{"all but a"});
    EXPECT_TRUE(On(1)->heard.empty());
    EXPECT_EQ(On(2)->heard, (std::vector<std::string>{"to b and a stranger", "all but a"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(On(i)->shouts, std::vector<int>{11}) << i;
    ASSERT_EQ(courier->RpcTables().size(), 2u);
    EXPECT_EQ(courier->RpcTables()[1]->className, "engine::(anonymous namespace)::LoudCourier");

    // Capturing starts only here, so the counts below cover the two refused calls and not the
    // traffic above.
    LogCapture log;
    // The body must run nowhere, not even on the calling client. The lists keep their sizes of 1,
    // 0 and 2, and one error is logged.
    Peer(1).In([&] { On(1)->HearClientRpc("a client may not"); });
    session.Step(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(On(i)->heard.size(), i == 2 ? 2u : (i == 0 ? 1u : 0u));

    // A client call forged by a client never runs on the server.
    ClientRpcMessage forged;
    forged.objectId = courier->NetworkObjectId();
    // Level 1 selects LoudCourier's table, the one checked as RpcTables()[1] above.
    forged.level = 1;
    // Four bytes for the int that ShoutClientRpc takes; in little-endian order they read as 5.
    const std::vector<std::uint8_t> volume{5, 0, 0, 0};
    forged.arguments = volume;
    // Goes straight to the transport, past the RunsHere check that stopped the call above, so that
    // only the server's own check on arrival can refuse it.
    Peer(1).transport->Send(Peer(1).transport->ServerTransportId(), EncodeFrame(forged),
                            NetworkDelivery::Reliable);
    session.Step(2);
    // Still just the 11 from before; a 5 would have made it two.
    EXPECT_EQ(courier->shouts.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "only the server sends this"), 1);
}

TEST_F(RemoteCallTest, ReferencesResolveOnTheReceiverAndPackedIntegersStaySmall) {
    Peer(1).In([&] {
        // The reference is made from client 1's copy and must resolve to the host's. That is why
        // the pair below is compared with courier and not with On(1).
        On(1)->RateServerRpc(NetworkBehaviourReference(On(1)), -3);
        On(1)->RateServerRpc(NetworkBehaviourReference(), 5);
    });
    session.Step(2);
    ASSERT_EQ(courier->rated.size(), 2u);
    EXPECT_EQ(courier->rated[0], (std::pair<NetworkBehaviour*, std::int32_t>{courier, -3}));
    EXPECT_EQ(courier->rated[1], (std::pair<NetworkBehaviour*, std::int32_t>{nullptr, 5}));

    struct Case {
        std::int64_t value;
        std::size_t bytes;
    };
    // The sizes fit a zigzag mapping with seven bits to a byte: 63 becomes 126 and -64 becomes
    // 127, which take one byte, while 64 becomes 128 and needs two. The extremes use all 64 bits,
    // and nine bytes hold only 63, hence 10.
    for (const Case c : {Case{0, 1}, Case{-1, 1}, Case{63, 1}, Case{-64, 1}, Case{64, 2}, Case{INT64_MAX, 10},
                         Case{INT64_MIN, 10}}) {
        auto writer = BufferSerializer::Writer();
        Packed<std::int64_t> packed(c.value);
        packed.NetworkSerialize(writer);
        EXPECT_EQ(writer.Bytes().size(), c.bytes) << c.value;
        auto reader = BufferSerializer::Reader(writer.Bytes());
        Packed<std::int64_t> back;
        back.NetworkSerialize(reader);
        EXPECT_EQ(back.value, c.value);
    }
    // Expects a throw while reading an unsigned 32-bit value. Four bytes carry 28 bits, so a fifth
    // may add only four more and a sixth is never needed.
    const auto refused = [](std::vector<std::uint8_t> bytes) {
        auto reader = BufferSerializer::Reader(bytes);
        Packed<std::uint32_t> value;
        EXPECT_THROW(value.NetworkSerialize(reader), InvalidOperationError);
    };
    refused({0x80, 0x80, 0x80, 0x80, 0x80, 0x01});  // longer than 32 bits can be
    refused({0xFF, 0xFF, 0xFF, 0xFF, 0x1F});        // 35 bits
    refused({0x80});                                // cut short
}

}  // namespace
}  // namespace engine
