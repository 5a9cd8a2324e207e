// Game code that ends the session from what the network manager raises into it: the session
// ends once that code returns, nothing of it is raised afterwards, and every peer stays sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/testing/loopback_session.h"
#include "engine/testing/network_test_objects.h"

namespace engine {
namespace {

// Ends the session of its own peer from its first spawn hook on a client.
class QuittingAvatar : public testing::Avatar {
protected:
    // The host's copy of the object runs this hook as well, so without the server check the host
    // would end its own session as soon as it spawned its player.
    void OnNetworkSpawn() override {
        Avatar::OnNetworkSpawn();
        NetworkManager* manager = GetNetworkManager();
        if (manager && !manager->IsServer()) manager->Shutdown();
    }
};

class NetworkShutdownTest : public ::testing::Test {
protected:
    // Builds a peer that knows both prefabs and attaches the event log before handing it back, so
    // the log's listeners are registered ahead of those a test adds. The setup callback captures
    // player by reference and therefore has to run before AddPeer returns.
    LoopbackSession::Peer& AddPeer(const std::string& name, const std::string& player = "Avatar") {
        auto& peer = session.AddPeer(name, [&](NetworkManager& manager) {
            manager.Config().prefabs.Add(testing::AvatarPrefab());
            manager.Config().prefabs.Add(Prefab{"Quitter", [](GameObject& root) {
                                                    root.AddComponent<NetworkObject>();
                                                    root.AddComponent<QuittingAvatar>();
                                                }});
            // Comes after both Add calls because the lookup result is dereferenced; player has to
            // name one of the two prefabs above.
            manager.Config().playerPrefab = *manager.Config().prefabs.Find(player);
        });
        Record(peer);
        return peer;
    }
    void Record(LoopbackSession::Peer& peer) {
        // The listeners keep this reference for as long as the manager can raise events.
        // References into a std::map stay valid while entries for further peers are added; a
        // container that moves its elements would leave them dangling.
        auto& into = events[&peer];
        NetworkManager& manager = *peer.manager;
        manager.clientConnected.AddListener(
            [&into](std::uint64_t id) { into.push_back("connected " + std::to_string(id)); });
        manager.clientDisconnected.AddListener(
            [&into](std::uint64_t id) { into.push_back("disconnected " + std::to_string(id)); });
        manager.serverStopped.AddListener([&into](bool) { into.push_back("server stopped"); });
        manager.clientStopped.AddListener([&into](bool) { into.push_back("client stopped"); });
    }
    bool StartHost() {
        host = &AddPeer("host");
        return host->In([&] { return host->manager->StartHost(); });
    }
    // Uses EXPECT rather than ASSERT because a fatal assertion can only stand in a function that
    // returns void, and this one returns the peer.
    LoopbackSession::Peer& StartClient(const std::string& name) {
        auto& client = AddPeer(name);
        EXPECT_TRUE(client.In([&] { return client->StartClient(); }));
        return client;
    }
    // Every peer keeps ticking without trouble after the session ended somewhere.
    void ExpectSound() {
        // Peers still in a session only have to survive these rounds. The ones that stopped must
        // also hold no spawned object and report Offline, not ShuttingDown.
        session.Step(30);
        for (auto& peer : session.Peers()) {
            if (!peer->manager->IsListening()) {
                EXPECT_TRUE(peer->manager->SpawnedObjects().empty()) << peer->runtime->Name();
                EXPECT_EQ(peer->manager->ConnectionState(), NetworkConnectionState::Offline);
            }
        }
    }

    LoopbackSession session;
    // Null until a test starts or adds the host. Tests that need another player prefab or an
    // approval callback set it from AddPeer instead of StartHost().
    LoopbackSession::Peer* host = nullptr;
    std::map<const LoopbackSession::Peer*, std::vector<std::string>> events;
};

TEST_F(NetworkShutdownTest, HostEndsTheSessionFromAClientsConnectedEvent) {
    ASSERT_TRUE(StartHost());
    // Starts as true so that the check further down can only pass if the listener really ran and
    // saw the session gone.
    bool stillListeningAfterShutdown = true;
    host->manager->clientConnected.AddListener([&](std::uint64_t id) {
        // Id 0 is the host's own client, as "connected 0" in the log shows; 1 is the first remote
        // one.
        if (id != 1) return;
        host->manager->Shutdown();
        stillListeningAfterShutdown = host->manager->IsListening();
    });
    auto& client = StartClient("client");
    // The host ends the session on client 1, so its expected log holds no "connected 2" for this
    // second client.
    auto& other = StartClient("other");
    ASSERT_TRUE(session.StepUntil([&] { return !host->manager->IsListening(); }));
    EXPECT_FALSE(stillListeningAfterShutdown) << "outside the manager's loops the session ends at once";
    EXPECT_EQ(events[host],
              (std::vector<std::string>{"connected 0", "connected 1", "server stopped", "client stopped"}))
        << "nothing of the ended session is raised after it stopped";
    ASSERT_TRUE(session.StepUntil([&] { return !client->IsListening() && !other->IsListening(); }));
    EXPECT_EQ(events[&other].back(), "client stopped");
    ExpectSound();

    // The manager starts again as if nothing happened.
    ASSERT_TRUE(host->In([&] { return host->manager->StartHost(); }));
    ASSERT_TRUE(client.In([&] { return client->StartClient(); }));
    ASSERT_TRUE(session.StepUntil([&] { return client->IsConnectedClient(); }));
    // One player for the host and one for the client that rejoined. An object left over from the
    // first session would raise the count.
    EXPECT_EQ(host->manager->SpawnedObjects().size(), 2u);
}

TEST_F(NetworkShutdownTest, ClientEndsItsSessionFromItsOwnConnectedEvent) {
    ASSERT_TRUE(StartHost());
    auto& client = AddPeer("client");
    // The listener has to be in place before the client starts, which is why this test goes
    // through AddPeer and not StartClient().
    client->clientConnected.AddListener([&](std::uint64_t) { client->Shutdown(); });
    ASSERT_TRUE(client.In([&] { return client->StartClient(); }));
    ASSERT_TRUE(session.StepUntil([&] { return !client->IsListening(); }));
    // A client that ends its own session here logs no "disconnected 1". One whose host goes away
    // does, as the next test expects.
    EXPECT_EQ(events[&client], (std::vector<std::string>{"connected 1", "client stopped"}));
    EXPECT_EQ(client.runtime->ObjectCount(), 0u) << "the copies it had are destroyed";
    // The one client left is the host's own.
    ASSERT_TRUE(session.StepUntil([&] { return host->manager->ConnectedClients().size() == 1; }));
    EXPECT_EQ(events[host].back(), "disconnected 1");
    EXPECT_EQ(host->manager->SpawnedObjects().size(), 1u) << "the client's player went with it";
    ExpectSound();
}

// A chain of endings: other leaves, the host hears "disconnected 2" and shuts down, and that
// disconnects client, whose listener calls Shutdown() on a session that is already going. Each log
// must still show its stop events once.
TEST_F(NetworkShutdownTest, DisconnectedEventsThatEndTheSessionAgainEndItOnce) {
    ASSERT_TRUE(StartHost());
    auto& client = StartClient("client");
    // Waiting here before other starts fixes the ids: client is 1 and other is 2, which the
    // expected logs rely on.
    ASSERT_TRUE(session.StepUntil([&] { return client->IsConnectedClient(); }));
    client->clientDisconnected.AddListener([&](std::uint64_t) {
        EXPECT_TRUE(client->IsListening()) << "the session ends after the event";
        client->Shutdown();
    });
    // The host also ends its session when the client goes.
    host->manager->clientDisconnected.AddListener([&](std::uint64_t) { host->manager->Shutdown(); });
    auto& other = StartClient("other");
    ASSERT_TRUE(session.StepUntil([&] { return other->IsConnectedClient(); }));

    other.In([&] { other->Shutdown(); });
    ASSERT_TRUE(session.StepUntil([&] { return !host->manager->IsListening() && !client->IsListening(); }));
    // There is no "disconnected 1" although client was still connected: after the host's
    // Shutdown() only the stop events follow.
    EXPECT_EQ(events[host], (std::vector<std::string>{"connected 0", "connected 1", "connected 2",
                                                      "disconnected 2", "server stopped", "client stopped"}));
    EXPECT_EQ(events[&client], (std::vector<std::string>{"connected 1", "disconnected 1", "client stopped"}));
    ExpectSound();
}

TEST_F(NetworkShutdownTest, ClientEndsItsSessionFromASpawnHookWhileTheSessionsObjectsArrive) {
    // The host's player is a Quitter, so a joining client receives a copy of it and runs the
    // quitting hook. The host's own copy leaves the session alone because IsServer() is true
    // there.
    host = &AddPeer("host", "Quitter");
    ASSERT_TRUE(host->In([&] { return host->manager->StartHost(); }));
    // Spawned after the host's player, these give the client further objects to take in besides
    // the one whose hook quits.
    host->In([&] {
        for (int i = 0; i < 3; ++i)
            Instantiate(*host->manager->Config().prefabs.Find("Avatar"))
                ->GetComponent<NetworkObject>()
                ->Spawn();
    });
    auto& client = StartClient("client");
    ASSERT_TRUE(session.StepUntil([&] { return !client->IsListening(); }));
    EXPECT_EQ(events[&client], (std::vector<std::string>{"client stopped"}))
        << "the first spawn hook ends it before the client counts as connected";
    // Neither the copies made before the hook nor those due after it may remain.
    EXPECT_EQ(client.runtime->ObjectCount(), 0u);
    ASSERT_TRUE(session.StepUntil([&] { return host->manager->ConnectedClients().size() == 1; }));
    ExpectSound();
}

TEST_F(NetworkShutdownTest, HostEndsTheSessionFromTheApprovalOfAClient) {
    host = &AddPeer("host");
    // Approval is configured before StartHost(), so it is in force before any client can ask to
    // join.
    host->manager->Config().connectionApproval = true;
    host->manager->SetConnectionApprovalCallback(
        [&](const ConnectionApprovalRequest& request,
            const std::shared_ptr<ConnectionApprovalResponse>& response) {
            // The answer is filled in before Shutdown() so that a complete approval is pending
            // when the session ends. Carrying it out would add "connected 1" to the host's log.
            response->Approved = true;
            response->CreatePlayerObject = true;
            if (request.ClientNetworkId == 1) host->manager->Shutdown();
        });
    ASSERT_TRUE(host->In([&] { return host->manager->StartHost(); }));
    auto& client = StartClient("client");
    ASSERT_TRUE(session.StepUntil([&] { return !host->manager->IsListening(); }));
    EXPECT_EQ(events[host], (std::vector<std::string>{"connected 0", "server stopped", "client stopped"}))
        << "the answer given before the shutdown is never carried out";
    ASSERT_TRUE(session.StepUntil([&] { return !client->IsListening(); }));
    EXPECT_FALSE(client->IsConnectedClient());
    ExpectSound();
}

}  // namespace
}  // namespace engine
