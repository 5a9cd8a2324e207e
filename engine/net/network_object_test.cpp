// Spawning, despawning, ownership, parenting and the life of clients, seen from every peer.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "engine/testing/loopback_session.h"
#include "engine/testing/network_test_objects.h"

namespace engine {
namespace {

using testing::Avatar;
using testing::AvatarOf;

// Runs a host and its clients in one loopback session. Work that depends on the current runtime
// goes through a peer's In, and session.Step gives messages time to arrive before another peer's
// copy is checked.
class NetworkObjectTest : public ::testing::Test {
protected:
    LoopbackSession::Peer& AddPeer(const std::string& name) {
        // Every peer registers the same two templates, so what the host spawns by template can be
        // built on the clients as well.
        return session.AddPeer(name, [](NetworkManager& manager) {
            manager.Config().prefabs.Add(testing::AvatarPrefab());
            manager.Config().prefabs.Add(testing::AvatarPrefab("Crate"));
            manager.Config().playerPrefab = testing::AvatarPrefab();
        });
    }
    void Start(int clients) {
        // The host has to be added first, since Client counts from the peer after it.
        host = &AddPeer("host");
        ASSERT_TRUE(host->In([&] { return host->manager->StartHost(); }));
        for (int i = 0; i < clients; ++i) StartClient(AddPeer("client" + std::to_string(i)));
    }
    // ASSERT_TRUE returns from the enclosing function only, which must return void; a failure here
    // marks the test as failed but does not by itself leave the test body.
    void StartClient(LoopbackSession::Peer& client) {
        ASSERT_TRUE(client.In([&] { return client.manager->StartClient(); }));
        ASSERT_TRUE(session.StepUntil([&] { return client->IsConnectedClient(); }));
    }
    // Slot 0 is the host, so Client(0) is Peers()[1].
    LoopbackSession::Peer& Client(int index) { return *session.Peers()[static_cast<std::size_t>(index) + 1]; }

    // A template object spawned by the host.
    NetworkObject* SpawnCrate(std::uint64_t owner = NetworkManager::ServerClientId) {
        return host->In([&] {
            GameObject* root = Instantiate(*host->manager->Config().prefabs.Find("Crate"));
            auto* object = root->GetComponent<NetworkObject>();
            object->SpawnWithOwnership(owner);
            return object;
        });
    }
    // Finds the peer's own instance by the shared id, or null when it has none. The original must
    // still be alive, as its id is read here.
    static NetworkObject* CopyOn(LoopbackSession::Peer& peer, const NetworkObject* original) {
        return original ? peer->FindSpawnedObject(original->NetworkObjectId()) : nullptr;
    }

    LoopbackSession session;
    LoopbackSession::Peer* host = nullptr;
};

TEST_F(NetworkObjectTest, DespawnRunsTheHooksEverywhereAndDestroysAsAsked) {
    Start(1);
    // Both variants run in one session, each with a fresh crate, so the second pass also shows
    // that the first left nothing behind.
    for (const bool destroy : {true, false}) {
        NetworkObject* crate = SpawnCrate();
        session.Step(2);
        NetworkObject* copy = CopyOn(Client(0), crate);
        ASSERT_NE(copy, nullptr);
        // The refs turn false when their object is destroyed, which the raw pointers could not
        // show.
        Ref<GameObject> copyObject(copy->GetGameObject());
        Ref<GameObject> hostObject(crate->GetGameObject());
        Avatar* hostAvatar = AvatarOf(crate);
        Avatar* copyAvatar = AvatarOf(copy);
        EXPECT_EQ(copyAvatar->spawns, 1);
        host->In([&] { crate->Despawn(destroy); });
        session.Step(2);
        EXPECT_FALSE(copyObject) << "a client always drops its copy of a template object";
        EXPECT_EQ(static_cast<bool>(hostObject), !destroy);
        // The raw host pointers may be followed only in the pass that keeps the game object.
        if (!destroy) {
            EXPECT_EQ(hostAvatar->despawns, 1);
            EXPECT_FALSE(crate->IsSpawned());
        }
    }
    // One player belongs to the host and one to the client; neither crate may remain.
    EXPECT_EQ(Client(0)->SpawnedObjects().size(), 2u) << "the two players are left";
}

TEST_F(NetworkObjectTest, OwnershipMovesWithItsHooksAndOwnerOnlyValues) {
    Start(2);
    NetworkObject* crate = SpawnCrate();
    host->In([&] { AvatarOf(crate)->secret.SetValue(11); });
    session.Step(2);
    auto& a = Client(0);
    auto& b = Client(1);
    // A client that does not own the crate still sees the default, not the 11 set on the host.
    EXPECT_EQ(AvatarOf(CopyOn(a, crate))->secret.Value(), 0);

    host->In([&] { crate->ChangeOwnership(a->LocalClientId()); });
    session.Step(2);
    EXPECT_EQ(AvatarOf(crate)->lost, 1) << "the host owned it";
    EXPECT_EQ(AvatarOf(CopyOn(a, crate))->gained, 1);
    EXPECT_TRUE(CopyOn(a, crate)->IsOwner());
    EXPECT_EQ(CopyOn(b, crate)->OwnerClientId(), a->LocalClientId());
    // The bystander learns the new owner id but gets neither hook, so the sum of both counters
    // stays 0.
    EXPECT_EQ(AvatarOf(CopyOn(b, crate))->gained + AvatarOf(CopyOn(b, crate))->lost, 0);
    EXPECT_EQ(AvatarOf(CopyOn(a, crate))->secret.Value(), 11) << "the new owner may read it now";
    // The client's player object and the crate make two.
    EXPECT_EQ(host->manager->ConnectedClients().at(a->LocalClientId()).OwnedObjects().size(), 2u);

    // Being the owner lets this client write the score, and the change must reach the other client
    // too.
    EXPECT_TRUE(a.In([&] { return AvatarOf(CopyOn(a, crate))->score.SetValue(3); }));
    session.Step(2);
    EXPECT_EQ(AvatarOf(CopyOn(b, crate))->score.Value(), 3);

    host->In([&] { crate->RemoveOwnership(); });
    session.Step(2);
    EXPECT_EQ(AvatarOf(CopyOn(a, crate))->lost, 1);
    EXPECT_TRUE(CopyOn(b, crate)->IsOwnedByServer());
    LogCapture log;
    // The client is no longer the owner and asks for the crate back on its own copy, which must be
    // refused with one error.
    a.In([&] { CopyOn(a, crate)->ChangeOwnership(a->LocalClientId()); });
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "only the server changes owners";
}

TEST_F(NetworkObjectTest, ParentingReachesEveryPeerWithTheLocalPose) {
    Start(1);
    NetworkObject* parent = SpawnCrate();
    NetworkObject* child = SpawnCrate();
    host->In([&] {
        parent->GetTransform()->SetPosition(Vec3(10.0f, 0.0f, 0.0f));
        child->GetTransform()->SetPosition(Vec3(12.0f, 1.0f, 0.0f));
        // The world position stays by default, so the local one becomes (12, 1, 0) - (10, 0, 0) =
        // (2, 1, 0), the value expected on the client below.
        EXPECT_TRUE(child->TrySetParent(parent));
    });
    session.Step(2);
    auto& a = Client(0);
    NetworkObject* childCopy = CopyOn(a, child);
    ASSERT_EQ(childCopy->ParentNetworkObject(), CopyOn(a, parent));
    EXPECT_EQ(childCopy->GetTransform()->Parent(), CopyOn(a, parent)->GetTransform());
    EXPECT_NEAR(glm::distance(childCopy->GetTransform()->LocalPosition(), Vec3(2.0f, 1.0f, 0.0f)), 0.0f,
                1e-5f);

    // A late joiner builds the child under its parent too.
    auto& late = AddPeer("late");
    StartClient(late);
    EXPECT_EQ(CopyOn(late, child)->ParentNetworkObject(), CopyOn(late, parent));

    host->In([&] { EXPECT_TRUE(child->TryRemoveParent()); });
    session.Step(2);
    EXPECT_EQ(childCopy->ParentNetworkObject(), nullptr);
    EXPECT_EQ(childCopy->GetTransform()->Parent(), nullptr);
    // Detaching keeps the world position as well: (10, 0, 0) + (2, 1, 0) gives (12, 1, 0) again.
    EXPECT_NEAR(glm::distance(childCopy->GetTransform()->Position(), Vec3(12.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    // TrySetParent turns down the object itself before it reaches the manager.
    EXPECT_FALSE(host->In([&] { return child->TrySetParent(child); }));
}

TEST_F(NetworkObjectTest, LeavingClientTakesItsObjectsAndItsIdIsNeverGivenAgain) {
    Start(2);
    auto& a = Client(0);
    const std::uint64_t aId = a->LocalClientId();
    // Held by ref because this crate is expected to be destroyed with its owner; the next one
    // survives, so a plain pointer will do.
    Ref<NetworkObject> owned(SpawnCrate(aId));
    NetworkObject* kept = host->In([&] {
        NetworkObject* object = SpawnCrate(aId);
        object->SetDontDestroyWithOwner(true);
        return object;
    });
    Ref<NetworkObject> player(host->manager->GetPlayerNetworkObject(aId));
    ASSERT_TRUE(player);
    session.Step(2);
    std::vector<std::uint64_t> left;
    host->manager->clientDisconnected.AddListener([&](std::uint64_t id) { left.push_back(id); });

    a.In([&] { a->Shutdown(); });
    session.Step(2);
    // Comparing the whole list shows that the event came once and for no other client.
    EXPECT_EQ(left, std::vector<std::uint64_t>{aId});
    EXPECT_FALSE(owned);
    EXPECT_FALSE(player);
    ASSERT_TRUE(kept->IsSpawned());
    EXPECT_TRUE(kept->IsOwnedByServer());
    EXPECT_FALSE(host->manager->ConnectedClients().contains(aId));
    EXPECT_EQ(CopyOn(Client(1), kept)->OwnerClientId(), NetworkManager::ServerClientId);

    StartClient(a);
    // If the two clients had ids 1 and 2, the reconnect must get an id above 2; handing out the
    // freed 1 again would fail here.
    EXPECT_GT(a->LocalClientId(), Client(1)->LocalClientId()) << "a reconnect is a new client";
}

TEST_F(NetworkObjectTest, PendingClientTimesOutAndAReasonReachesADisconnectedClient) {
    host = &AddPeer("host");
    host->manager->Config().connectionApproval = true;
    host->manager->Config().clientConnectionBufferTimeout = 1.0f;
    host->manager->SetConnectionApprovalCallback(
        [](const ConnectionApprovalRequest& request,
           const std::shared_ptr<ConnectionApprovalResponse>& response) {
            // Client 1, the first to connect, is left pending, while any other id is approved at
            // once.
            response->Approved = request.ClientNetworkId != 1;
            response->Pending = request.ClientNetworkId == 1;  // never answered
        });
    ASSERT_TRUE(host->In([&] { return host->manager->StartHost(); }));
    auto& waiting = AddPeer("waiting");
    // The StartClient helper would wait for a connection that never comes, so the client is
    // started directly.
    ASSERT_TRUE(waiting.In([&] { return waiting->StartClient(); }));
    // These 30 steps must stay within the one-second limit, and the 40 after them must pass it.
    session.Step(30);
    EXPECT_TRUE(host->manager->PendingClients().contains(1));
    EXPECT_TRUE(waiting->IsListening());
    session.Step(40);
    EXPECT_TRUE(host->manager->PendingClients().empty());
    EXPECT_FALSE(waiting->IsListening());

    auto& kicked = AddPeer("kicked");
    StartClient(kicked);
    host->In([&] { host->manager->DisconnectClient(kicked->LocalClientId(), "rules"); });
    session.Step(2);
    EXPECT_FALSE(kicked->IsListening());
    EXPECT_EQ(kicked->DisconnectReason(), "rules");
    // Only the host's own client is left.
    EXPECT_EQ(host->manager->ConnectedClients().size(), 1u);
}

// Builds a different template for the local player's own object, like a player template swap.
class SwapHandler final : public INetworkPrefabInstanceHandler {
public:
    explicit SwapHandler(NetworkManager& manager) : manager_(manager) {}
    NetworkObject* Instantiate(std::uint64_t owner, const Vec3& position, const Quat& rotation) override {
        // The choice depends on the owner: a spawn owned by this peer's client gives an "Avatar",
        // any other a "Crate".
        const Prefab* prefab =
            manager_.Config().prefabs.Find(owner == manager_.LocalClientId() ? "Avatar" : "Crate");
        ++made;
        // The engine:: prefix is needed because the member of the same name hides the free
        // function; Destroy below has the same need.
        return engine::Instantiate(*prefab, position, rotation)->GetComponent<NetworkObject>();
    }
    void Destroy(NetworkObject* object) override {
        ++destroyed;
        engine::Destroy(object->GetGameObject());
    }
    int made = 0;
    int destroyed = 0;

private:
    NetworkManager& manager_;
};

TEST_F(NetworkObjectTest, InstanceHandlerMakesAndUnmakesTheClientsCopies) {
    Start(1);
    auto& a = Client(0);
    SwapHandler handler(*a.manager);
    // Only the client gets the handler, so the host still makes ordinary crates and the two sides
    // may differ in template.
    a->PrefabHandler().AddHandler("Crate", &handler);
    NetworkObject* mine = SpawnCrate(a->LocalClientId());
    NetworkObject* theirs = SpawnCrate();
    session.Step(2);
    EXPECT_EQ(handler.made, 2);
    EXPECT_EQ(CopyOn(a, mine)->GetGameObject()->PrefabName(), "Avatar");
    EXPECT_EQ(CopyOn(a, theirs)->GetGameObject()->PrefabName(), "Crate");
    host->In([&] { theirs->Despawn(); });
    session.Step(2);
    // Only one of the two crates was despawned; the other is still in use.
    EXPECT_EQ(handler.destroyed, 1);
    // The handler is a local of the test body, while the session belongs to the fixture and
    // outlives it, so it has to be unregistered before it goes out of scope.
    a->PrefabHandler().RemoveHandler("Crate");
}

TEST_F(NetworkObjectTest, OnlyRegisteredTemplatesSpawnAndOnlyOnTheServer) {
    Start(1);
    LogCapture log;
    host->In([&] {
        GameObject* plain = GameObject::Create("plain");
        auto* object = plain->AddComponent<NetworkObject>();
        // The host may spawn, but this object comes from no registered template.
        object->Spawn();
        EXPECT_FALSE(object->IsSpawned());
    });
    auto& a = Client(0);
    a.In([&] {
        GameObject* root = Instantiate(*a->Config().prefabs.Find("Crate"));
        auto* object = root->GetComponent<NetworkObject>();
        // Here the template is registered, but the caller is a client. Each refusal logs one
        // error, hence the two counted at the end.
        object->Spawn();
        EXPECT_FALSE(object->IsSpawned());
    });
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(NetworkObjectTest, HostShutdownEndsTheSessionOnEveryPeer) {
    Start(2);
    SpawnCrate();
    session.Step(2);
    int stopped = 0;
    // A stop reported as a host's adds 1 and any other adds 100, so a total of 1 proves a single
    // event with the right flag.
    host->manager->serverStopped.AddListener([&](bool wasHost) { stopped += wasHost ? 1 : 100; });
    std::vector<std::uint64_t> lost;
    Client(0)->clientDisconnected.AddListener([&](std::uint64_t id) { lost.push_back(id); });
    const std::uint64_t aId = Client(0)->LocalClientId();
    host->In([&] { host->manager->Shutdown(); });
    session.Step(2);
    EXPECT_EQ(stopped, 1);
    // The client is told of its own id when the host goes away.
    EXPECT_EQ(lost, std::vector<std::uint64_t>{aId});
    for (auto& peer : session.Peers()) {
        EXPECT_FALSE(peer->manager->IsListening());
        EXPECT_TRUE(peer->manager->SpawnedObjects().empty());
        // The count covers players as well as the crate, on the host and on both clients.
        EXPECT_EQ(peer->runtime->ObjectCount(), 0u) << "spawned template objects go with the session";
    }

    // A transport failure ends a session too.
    ASSERT_TRUE(host->In([&] { return host->manager->StartHost(); }));
    int failures = 0;
    host->manager->transportFailure.AddListener([&] { ++failures; });
    host->transport->InjectFailure();
    session.Step(1);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(host->manager->IsListening());
}

}  // namespace
}  // namespace engine
