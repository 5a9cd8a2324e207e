// The order in which replication raises hooks into game code when several things arrive at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/loopback_session.h"
#include "engine/testing/network_test_objects.h"

namespace engine {
namespace {

// Says goodbye from its despawn hook on the server; remembers what it had heard when it spawned
// and despawned on a client.
class LoudAvatar : public testing::Avatar {
public:
    // Starts at a count no test expects, so a spawn hook that never ran cannot pass for one that
    // had heard 0 shouts.
    std::size_t shoutsAtSpawn = 99;
    // Outlives the copies, which are destroyed with their despawn.
    static inline std::vector<std::string> shoutsAtClientDespawn;

protected:
    void OnNetworkSpawn() override {
        Avatar::OnNetworkSpawn();
        shoutsAtSpawn = shouts.size();
    }
    void OnNetworkDespawn() override {
        Avatar::OnNetworkDespawn();
        // Only the server's instance sends; a client's copy instead saves what it has heard to the
        // static vector, because a test can no longer ask the copy itself once the despawn has
        // destroyed it.
        if (IsServer()) {
            ShoutClientRpc("bye");
        } else {
            shoutsAtClientDespawn = shouts;
        }
    }
};

class NetworkReplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The vector is static and outlives each test, so it is set to a marker here. A despawn
        // hook that never runs on the client then shows up as "not despawned", not as the result
        // of an earlier test.
        LoudAvatar::shoutsAtClientDespawn = {"not despawned"};
        const auto configure = [](NetworkManager& manager) {
            manager.Config().prefabs.Add(Prefab{"Loud", [](GameObject& root) {
                                                    root.AddComponent<NetworkObject>();
                                                    root.AddComponent<LoudAvatar>();
                                                }});
        };
        host = &session.AddPeer("host", configure);
        client = &session.AddPeer("client", configure);
        ASSERT_TRUE(host->In([&] { return host->manager->StartServer(); }));
        ASSERT_TRUE(client->In([&] { return client->manager->StartClient(); }));
        ASSERT_TRUE(session.StepUntil([&] { return client->manager->IsConnectedClient(); }));
    }
    LoudAvatar* SpawnLoud() {
        return host->In([&] {
            GameObject* root = Instantiate(*host->manager->Config().prefabs.Find("Loud"));
            root->GetComponent<NetworkObject>()->Spawn();
            return root->GetComponent<LoudAvatar>();
        });
    }
    // Server and client know the object by the same network id, so the original's id finds the
    // copy. Null means the client has no such object spawned at the moment, which callers assert
    // on before they use the result.
    LoudAvatar* CopyOf(const LoudAvatar* original) {
        NetworkObject* copy = client->manager->FindSpawnedObject(original->NetworkObjectId());
        return copy ? copy->GetComponent<LoudAvatar>() : nullptr;
    }

    LoopbackSession session;
    LoopbackSession::Peer* host = nullptr;
    LoopbackSession::Peer* client = nullptr;
};

TEST_F(NetworkReplicationTest, ACallThatArrivesWithTheObjectRunsAfterItsSpawnHook) {
    LoudAvatar* loud = SpawnLoud();
    // No step is taken between the spawn and this call. The copy must have an empty list in its
    // spawn hook and still receive the shout afterwards: a call run too early would make
    // shoutsAtSpawn 1, a lost one would leave shouts empty.
    host->In([&] { loud->ShoutClientRpc("hello"); });  // the same batch as the creation
    session.Step(2);
    LoudAvatar* copy = CopyOf(loud);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shoutsAtSpawn, 0u);
    EXPECT_EQ(copy->shouts, std::vector<std::string>{"hello"});
}

TEST_F(NetworkReplicationTest, DespawnHooksRunWhileTheObjectCanStillSendAndBeforeTheCopyGoes) {
    LoudAvatar* loud = SpawnLoud();
    session.Step(2);
    LoudAvatar* copy = CopyOf(loud);
    ASSERT_NE(copy, nullptr);
    host->In([&] { loud->GetNetworkObject()->Despawn(); });
    EXPECT_EQ(loud->despawns, 1);
    session.Step(2);
    EXPECT_EQ(LoudAvatar::shoutsAtClientDespawn, std::vector<std::string>{"bye"})
        << "the goodbye sent from the server's despawn hook arrives before the destruction";
    EXPECT_TRUE(client->manager->SpawnedObjects().empty());
}

TEST_F(NetworkReplicationTest, AnObjectMadeAndUnmadeInOneFrameLeavesNoCopyOnTheClient) {
    // Spawn and despawn both happen before the first step, so the client hears of them together.
    // The lookup by id alone would miss a copy that left the network but still exists, hence the
    // object count as well.
    LoudAvatar* loud = SpawnLoud();
    const std::uint64_t id = loud->NetworkObjectId();
    host->In([&] { loud->GetNetworkObject()->Despawn(); });
    session.Step(3);
    EXPECT_EQ(client->manager->FindSpawnedObject(id), nullptr);
    EXPECT_EQ(client->runtime->ObjectCount(), 0u) << "its copy was made and destroyed again";
}

}  // namespace
}  // namespace engine
