// Network variables and lists between a host and two clients.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_object.h"
#include "engine/testing/loopback_session.h"

namespace engine {
namespace {

// The shared behaviour under test: the owner may write the list and the text, while the float
// keeps the default of server writes. Each peer has its own instance, so the two recording vectors
// hold what that peer alone saw.
class Board : public NetworkBehaviour {
public:
    NetworkList<int> cells{this, {}, {.write = NetworkVariableWritePermission::Owner}};
    NetworkVariable<std::string> note{this, std::string(), {.write = NetworkVariableWritePermission::Owner}};
    NetworkVariable<float> heat{this, 0.0f};
    std::vector<std::string> cellEvents;
    std::vector<std::pair<float, float>> heatChanges;

protected:
    void Awake() override {
        // Flattens an event to "type:index:value:previous", so a whole history compares as plain
        // strings; setting index 2 from 20 to 25 gives "4:2:25:20".
        cells.OnListChanged.AddListener([this](const NetworkListEvent<int>& e) {
            cellEvents.push_back(std::to_string(static_cast<int>(e.Type)) + ":" + std::to_string(e.Index) +
                                 ":" + std::to_string(e.Value) + ":" + std::to_string(e.PreviousValue));
        });
        heat.OnValueChanged.AddListener([this](const float& previous, const float& current) {
            heatChanges.emplace_back(previous, current);
        });
    }
};

Prefab BoardPrefab() {
    return Prefab{"Board", [](GameObject& root) {
                      root.AddComponent<NetworkObject>();
                      root.AddComponent<Board>();
                  }};
}

class NetworkVariableTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"host", "a", "b"}) {
            session.AddPeer(name, [](NetworkManager& manager) {
                manager.Config().prefabs.Add(BoardPrefab());
                // Caps this small let a test cross them by one: nine elements against 8, seventeen
                // characters against 16.
                manager.Config().readLimits.maxListCount = 8;
                manager.Config().readLimits.maxTextLength = 16;
            });
        }
        ASSERT_TRUE(Host().In([&] { return Host()->StartHost(); }));
        for (int i = 1; i < 3; ++i) {
            auto& client = *session.Peers()[static_cast<std::size_t>(i)];
            ASSERT_TRUE(client.In([&] { return client->StartClient(); }));
            ASSERT_TRUE(session.StepUntil([&] { return client->IsConnectedClient(); }));
        }
        board = Host().In([&] {
            auto* object =
                Instantiate(*Host()->Config().prefabs.Find("Board"))->GetComponent<NetworkObject>();
            // Client a becomes the owner, so it can write the list and the text, though the host
            // spawned the object.
            object->SpawnWithOwnership(A()->LocalClientId());
            return object->GetComponent<Board>();
        });
        // Gives the spawn time to reach both clients; On() dereferences the lookup unchecked, so
        // the object must exist on a peer before a test asks for it there.
        session.Step(2);
    }
    LoopbackSession::Peer& Host() { return *session.Peers()[0]; }
    LoopbackSession::Peer& A() { return *session.Peers()[1]; }
    LoopbackSession::Peer& B() { return *session.Peers()[2]; }
    // Finds the given peer's own copy through the network object id, since `board` points at the
    // host's instance.
    Board* On(LoopbackSession::Peer& peer) {
        return peer->FindSpawnedObject(board->NetworkObjectId())->GetComponent<Board>();
    }

    LoopbackSession session;
    Board* board = nullptr;
};

// The list goes 10; 10,20; 5,10,20; 5,10,25; 5,25; 5,25,30; and ends as 25,30. The refused
// RemoveAt(7) raises no event, so eight calls leave seven.
TEST_F(NetworkVariableTest, ListChangesArriveInOrderWithTheirEvents) {
    Board* mine = On(A());
    A().In([&] {
        EXPECT_TRUE(mine->cells.Add(10));
        EXPECT_TRUE(mine->cells.Add(20));
        EXPECT_TRUE(mine->cells.Insert(0, 5));
        EXPECT_TRUE(mine->cells.Set(2, 25));
        EXPECT_TRUE(mine->cells.Remove(10));
        EXPECT_FALSE(mine->cells.RemoveAt(7)) << "out of range";
        EXPECT_TRUE(mine->cells.Add(30));
        EXPECT_TRUE(mine->cells.RemoveAt(0));
    });
    session.Step(2);
    const std::vector<std::string> expected{"0:0:10:0", "0:1:20:0", "1:0:5:0", "4:2:25:20",
                                            "2:1:10:0", "0:2:30:0", "3:0:5:0"};
    // Client a is included because the writer's own events must match those the receivers raise.
    for (auto* peer : {&Host(), &A(), &B()}) {
        EXPECT_EQ(On(*peer)->cells.Values(), (std::vector<int>{25, 30})) << peer->runtime->Name();
        EXPECT_EQ(On(*peer)->cellEvents, expected);
    }
    A().In([&] { mine->cells.Clear(); });
    session.Step(2);
    EXPECT_EQ(On(B())->cells.Count(), 0);
    // Clearing concerns no single element, so its event carries index -1 and zero values.
    EXPECT_EQ(On(B())->cellEvents.back(), "5:-1:0:0");
}

TEST_F(NetworkVariableTest, WritesWithinAFrameArriveAsOneChange) {
    Host().In([&] {
        board->heat.SetValue(1.0f);
        board->heat.SetValue(2.0f);
        board->heat.SetValue(3.0f);
    });
    // The writer's listener runs inside each SetValue, giving 0 to 1, 1 to 2 and 2 to 3, while b
    // gets one change from 0 to 3.
    session.Step(2);
    EXPECT_EQ(board->heatChanges.size(), 3u) << "the writer sees each write";
    EXPECT_EQ(On(B())->heatChanges, (std::vector<std::pair<float, float>>{{0.0f, 3.0f}}));
    // Equal to the current value, so SetValue returns true before marking the variable dirty or
    // raising the event.
    Host().In([&] { board->heat.SetValue(3.0f); });
    session.Step(2);
    EXPECT_EQ(On(B())->heatChanges.size(), 1u) << "an unchanged value is not sent";
}

TEST_F(NetworkVariableTest, ChangesOverTheReadersCapsAreRefusedWhole) {
    Board* mine = On(A());
    LogCapture log;
    A().In([&] {
        // The caps apply on reading, so these writes succeed locally and client a holds nine
        // elements while the host still has none.
        for (int i = 0; i < 9; ++i) mine->cells.Add(i);  // one more than the readers take
        mine->note.SetValue(std::string(17, 'x'));
    });
    session.Step(2);
    EXPECT_EQ(On(Host())->cells.Count(), 0);
    EXPECT_EQ(On(B())->cells.Count(), 0) << "nothing was relayed";
    EXPECT_EQ(On(Host())->note.Value(), "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    // A refusal must not block later changes. Clearing first brings the writer's list back under
    // the cap, and sixteen characters pass because only a count above the cap is refused.
    A().In([&] {
        mine->cells.Clear();
        mine->cells.Add(1);
        mine->note.SetValue(std::string(16, 'y'));
    });
    session.Step(2);
    EXPECT_EQ(On(B())->cells.Values(), std::vector<int>{1});
    EXPECT_EQ(On(B())->note.Value(), std::string(16, 'y'));
}

}  // namespace
}  // namespace engine
