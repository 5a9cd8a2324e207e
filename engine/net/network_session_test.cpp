// A host and two clients in one process, linked by the loopback transport on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log/log.h"
#include "engine/routine/task.h"
#include "engine/routine/task_scheduler.h"
#include "engine/scene/scene.h"
#include "engine/testing/loopback_session.h"
#include "engine/testing/network_test_objects.h"

namespace engine {
namespace {

using testing::Avatar;
using testing::AvatarOf;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The response is taken by value, so the coroutine shares ownership of it and can still write to
// it after the approval callback has returned. Pending is cleared last, when the rest of the
// answer is complete.
Task<void> ApproveLater(std::shared_ptr<ConnectionApprovalResponse> response) {
    co_await Delay(Runtime::Current(), 0.5f);
    response->Approved = true;
    response->CreatePlayerObject = true;
    response->Position = Vec3(1.0f, 2.0f, 3.0f);
    response->Rotation = Euler(0.0f, 90.0f, 0.0f);
    response->Pending = false;
}

class NetworkSessionTest : public ::testing::Test {
protected:
    // Only the host is added here, and it is not started, so a test can still attach listeners or
    // register scenes. The payload steers the callback: "slow" is answered later by a task,
    // "reject" is turned down, and everything else is let in at once with a player object.
    void SetUp() override {
        host = &session.AddPeer("host", [this](NetworkManager& manager) {
            Configure(manager, "host");
            manager.Config().connectionApproval = true;
            manager.SetConnectionApprovalCallback(
                [this](const ConnectionApprovalRequest& request,
                       const std::shared_ptr<ConnectionApprovalResponse>& response) {
                    const std::string payload = Text(request.Payload);
                    // Requests are noted in the order they come in, the host's own included, so a
                    // test can check both the ids given out and the payloads that arrived.
                    payloads.emplace_back(request.ClientNetworkId, payload);
                    if (payload == "slow") {
                        response->Pending = true;
                        // The fixture holds the task beyond the callback, which also lets a test
                        // ask whether it has completed.
                        approvals.push_back(ApproveLater(response));
                        return;
                    }
                    response->Approved = payload != "reject";
                    response->CreatePlayerObject = response->Approved;
                });
        });
    }

    // Host and clients share this setup so that they agree on the avatar prefab. Only the payload
    // differs; it travels as connection data and is what the host's approval callback reads.
    static void Configure(NetworkManager& manager, const std::string& payload) {
        manager.Config().prefabs.Add(testing::AvatarPrefab());
        manager.Config().playerPrefab = testing::AvatarPrefab();
        manager.Config().connectionData = Bytes(payload);
    }

    LoopbackSession::Peer& AddClient(const std::string& name, const std::string& payload) {
        return session.AddPeer(name, [&](NetworkManager& manager) { Configure(manager, payload); });
    }

    // Host plus clients that are let in at once.
    void StartHostAndClients(int clients) {
        ASSERT_TRUE(host->In([&] { return host->manager->StartHost(); }));
        for (int i = 0; i < clients; ++i) {
            auto& client = AddClient("client" + std::to_string(i + 1), "fast");
            ASSERT_TRUE(client.In([&] { return client.manager->StartClient(); }));
            // Each client is connected before the next one starts, so they join in a fixed order.
            // The host is Peers()[0] and the clients follow from index 1, which the tests rely on
            // when they pick their peers.
            ASSERT_TRUE(session.StepUntil([&] { return client->IsConnectedClient(); }));
        }
    }

    Avatar* AvatarOn(LoopbackSession::Peer& peer, std::uint64_t ownerClientId) {
        for (NetworkObject* object : peer->SpawnedObjects()) {
            // The owner alone is not enough: an object that belongs to a scene is owned by the
            // server, whose id 0 is also the host's client id. Only the player object is the
            // avatar meant here.
            if (object->IsPlayerObject() && object->OwnerClientId() == ownerClientId) return AvatarOf(object);
        }
        return nullptr;
    }

    LoopbackSession session;
    LoopbackSession::Peer* host = nullptr;
    std::vector<std::pair<std::uint64_t, std::string>> payloads;
    // Declared last and so destroyed first: a task still waiting for its delay is gone before the
    // session it runs in.
    std::vector<Task<void>> approvals;
};

TEST_F(NetworkSessionTest, PendingApprovalIsAnsweredFromATaskAndThePlayerAppearsAtThePose) {
    ASSERT_TRUE(host->In([&] { return host->manager->StartHost(); }));
    EXPECT_EQ(host->manager->LocalClientId(), 0u);
    auto& client = AddClient("client", "slow");
    ASSERT_TRUE(client.In([&] { return client.manager->StartClient(); }));

    // Two requests, because the host's own client goes through approval as well, ahead of the
    // remote one.
    ASSERT_TRUE(session.StepUntil([&] { return payloads.size() == 2; }));
    EXPECT_EQ(payloads[0], (std::pair<std::uint64_t, std::string>{0, "host"}));
    EXPECT_EQ(payloads[1], (std::pair<std::uint64_t, std::string>{1, "slow"}));
    // Fifteen steps for a quarter of a second make sixty a second, so the half-second delay needs
    // about thirty. At this point the client has asked but has no answer, and must be neither
    // connected nor given a player.
    session.Step(15);  // a quarter of a second: the task still runs
    EXPECT_TRUE(host->manager->PendingClients().contains(1));
    EXPECT_FALSE(client->IsConnectedClient());
    EXPECT_EQ(client->LocalClient().PlayerObject(), nullptr);

    ASSERT_TRUE(session.StepUntil([&] { return client->IsConnectedClient(); }));
    EXPECT_TRUE(approvals[0].IsCompleted());
    EXPECT_TRUE(host->manager->PendingClients().empty());
    EXPECT_EQ(client->LocalClientId(), 1u);
    NetworkObject* player = client->LocalClient().PlayerObject();
    ASSERT_NE(player, nullptr) << "the player object arrives before the client counts as connected";
    EXPECT_TRUE(player->IsLocalPlayer());
    const Vec3 position = player->GetTransform()->Position();
    EXPECT_NEAR(glm::distance(position, Vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the dot product may come out as
    // 1 or -1; the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(player->GetTransform()->Rotation(), Euler(0.0f, 90.0f, 0.0f))), 1.0f,
                1e-5f);
    EXPECT_NE(host->manager->GetPlayerNetworkObject(1), nullptr);
    EXPECT_NE(host->manager->GetPlayerNetworkObject(0), nullptr) << "the host's own player";
}

TEST_F(NetworkSessionTest, SessionEventsFireOnTheRightPeers) {
    std::vector<std::string> hostEvents;
    std::vector<std::string> clientEvents;
    const auto record = [](NetworkManager& manager, std::vector<std::string>& into) {
        manager.serverStarted.AddListener([&] { into.push_back("server started"); });
        manager.clientStarted.AddListener([&] { into.push_back("client started"); });
        manager.clientConnected.AddListener([&](std::uint64_t id) { into.push_back("connected " + std::to_string(id)); });
        manager.clientDisconnected.AddListener(
            [&](std::uint64_t id) { into.push_back("disconnected " + std::to_string(id)); });
        manager.clientStopped.AddListener([&](bool wasHost) { into.push_back(wasHost ? "host stopped" : "client stopped"); });
    };
    // The host's listeners go on before it starts, or its "server started" and "client started"
    // would be missed. The client's are likewise attached before StartClient.
    record(*host->manager, hostEvents);
    auto& client = AddClient("client", "fast");
    record(*client.manager, clientEvents);
    ASSERT_TRUE(host->In([&] { return host->manager->StartHost(); }));
    ASSERT_TRUE(client.In([&] { return client->StartClient(); }));
    ASSERT_TRUE(session.StepUntil([&] { return client->IsConnectedClient(); }));
    client.In([&] { client->Shutdown(); });
    // The host has to hear that the client left, which takes the link a moment; without these
    // steps "disconnected 1" could still be missing.
    session.Step(2);
    // The host hears of itself as client 0 and then of the remote one, and has no stop event
    // because it keeps running. The client hears only of its own id, and leaving by its own
    // Shutdown gives it "client stopped" without a "disconnected".
    EXPECT_EQ(hostEvents,
              (std::vector<std::string>{"server started", "client started", "connected 0", "connected 1", "disconnected 1"}));
    EXPECT_EQ(clientEvents, (std::vector<std::string>{"client started", "connected 1", "client stopped"}));
}

TEST_F(NetworkSessionTest, RejectedClientNeverGetsAnObject) {
    StartHostAndClients(1);
    auto& rejected = AddClient("rejected", "reject");
    int disconnects = 0;
    rejected->clientDisconnected.AddListener([&](std::uint64_t) { ++disconnects; });
    ASSERT_TRUE(rejected.In([&] { return rejected.manager->StartClient(); }));
    // The refusal ends the client's session by itself; nothing here calls Shutdown on it.
    ASSERT_TRUE(session.StepUntil([&] { return !rejected->IsListening(); }));
    // A few more steps give any object message still under way the time to arrive, so the checks
    // below do not pass merely by looking too soon.
    session.Step(5);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(rejected->IsConnectedClient());
    EXPECT_TRUE(rejected->SpawnedObjects().empty());
    // The spawned list holds networked objects only, while the runtime's count would also show a
    // copy that was built and never registered.
    EXPECT_EQ(rejected.runtime->ObjectCount(), 0u) << "no copy of anyone's player object was made";
    // The two are the host itself and the client that was let in before.
    EXPECT_EQ(host->manager->ConnectedClients().size(), 2u);
    EXPECT_TRUE(host->manager->PendingClients().empty());
}

TEST_F(NetworkSessionTest, ServerCallOfANonOwnerIsRefusedWithOneLogLine) {
    StartHostAndClients(2);
    auto& a = *session.Peers()[1];
    auto& b = *session.Peers()[2];
    // Client a's copy of the avatar that b owns: a can see the object and call on it, but it is
    // not the owner.
    Avatar* bAvatarOnA = AvatarOn(a, b->LocalClientId());
    ASSERT_NE(bAvatarOnA, nullptr);
    // The capture begins after the peers have joined, so warnings from the setup are not counted.
    LogCapture log;
    a.In([&] { bAvatarOnA->PingServerRpc("not mine"); });
    session.Step(3);
    EXPECT_TRUE(AvatarOn(*host, b->LocalClientId())->pings.empty());
    // The total and the count of the expected text are both 1, which shows that the refusal is
    // logged once and that nothing else warns.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Refused server call"), 1);

    // A call whose declaration waives ownership is taken, with the real sender.
    a.In([&] { bAvatarOnA->AnyonePingServerRpc("anyone"); });
    session.Step(3);
    const auto& pings = AvatarOn(*host, b->LocalClientId())->pings;
    ASSERT_EQ(pings.size(), 1u);
    // The avatar belongs to b, yet the recorded id is a's: the call carries who sent it, not who
    // owns the object.
    EXPECT_EQ(pings[0], (std::pair<std::uint64_t, std::string>{a->LocalClientId(), "anyone"}));
}

TEST_F(NetworkSessionTest, ClientCallToAllButTheSenderSkipsTheSender) {
    StartHostAndClients(2);
    auto& a = *session.Peers()[1];
    auto& b = *session.Peers()[2];
    const std::uint64_t aId = a->LocalClientId();
    // One ping drives the whole test: it runs on the host, and the avatar there passes the text on
    // as a shout to the clients other than the sender. The host must have it, b must have it, and
    // a must not.
    a.In([&] { AvatarOn(a, aId)->PingServerRpc("hello"); });
    session.Step(3);
    ASSERT_EQ(AvatarOn(*host, aId)->pings.size(), 1u);
    EXPECT_EQ(AvatarOn(*host, aId)->pings[0].first, aId);
    EXPECT_EQ(AvatarOn(*host, aId)->shouts, std::vector<std::string>{"hello"})
        << "the host runs the client side too";
    EXPECT_EQ(AvatarOn(b, aId)->shouts, std::vector<std::string>{"hello"});
    EXPECT_TRUE(AvatarOn(a, aId)->shouts.empty());
}

TEST_F(NetworkSessionTest, OwnerWriteReachesEveryPeerWithItsChangeEventAndANonOwnerWriteIsRefused) {
    StartHostAndClients(2);
    auto& a = *session.Peers()[1];
    auto& b = *session.Peers()[2];
    const std::uint64_t aId = a->LocalClientId();
    // The score belongs to the avatar's owner, so a may write it directly; the host and b get the
    // value over the network.
    EXPECT_TRUE(a.In([&] { return AvatarOn(a, aId)->score.SetValue(5); }));
    session.Step(3);
    for (auto* peer : {host, &b}) {
        Avatar* copy = AvatarOn(*peer, aId);
        EXPECT_EQ(copy->score.Value(), 5);
        // Exactly one event, from the starting value 0 to 5, so the change is neither announced
        // twice nor split up on its way through the host.
        EXPECT_EQ(copy->scoreChanges, (std::vector<std::pair<int, int>>{{0, 5}}));
    }

    LogCapture log;
    // SetValue answers false on the peer that tries, without a round trip. One attempt on b and
    // one on the host account for the two warnings counted below.
    EXPECT_FALSE(b.In([&] { return AvatarOn(b, aId)->score.SetValue(9); }));
    EXPECT_FALSE(host->In([&] { return AvatarOn(*host, aId)->score.SetValue(9); })) << "not even the server";
    session.Step(3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Refused a write"), 2);
    // The owner is checked too: a refused write must not have travelled back to it either.
    for (auto* peer : {host, &a, &b}) EXPECT_EQ(AvatarOn(*peer, aId)->score.Value(), 5);
}

TEST_F(NetworkSessionTest, LateJoinerGetsTheExistingObjectsAndValues) {
    StartHostAndClients(1);
    auto& a = *session.Peers()[1];
    const std::uint64_t aId = a->LocalClientId();
    // This value starts on another client, so the newcomer can get it only if the host has kept it
    // and passes it on.
    a.In([&] { AvatarOn(a, aId)->score.SetValue(7); });
    host->In([&] {
        Avatar* own = AvatarOn(*host, 0);
        own->title.SetValue("captain");
        own->marks.Add(1);
        own->marks.Add(2);
        own->secret.SetValue(42);
        GameObject* flag = Instantiate(*host->manager->Config().prefabs.Find("Avatar"),
                                       Vec3(5.0f, 0.0f, 0.0f), QuatIdentity());
        flag->GetComponent<NetworkObject>()->Spawn();
        flag->GetComponent<Avatar>()->title.SetValue("flag");
    });
    // These steps send the changes out before the newcomer exists. It cannot have heard them as
    // changes and has to get the values along with the objects when it joins.
    session.Step(3);

    auto& late = AddClient("late", "fast");
    ASSERT_TRUE(late.In([&] { return late.manager->StartClient(); }));
    ASSERT_TRUE(session.StepUntil([&] { return late->IsConnectedClient(); }));
    EXPECT_EQ(late->LocalClientId(), 2u) << "a fresh id";
    // The host's avatar, the first client's, the flag and the newcomer's own avatar make four.
    EXPECT_EQ(late->SpawnedObjects().size(), 4u);
    EXPECT_EQ(AvatarOn(late, aId)->score.Value(), 7);
    Avatar* hostAvatar = AvatarOn(late, 0);
    EXPECT_EQ(hostAvatar->title.Value(), "captain");
    EXPECT_EQ(hostAvatar->marks.Values(), (std::vector<int>{1, 2}));
    EXPECT_EQ(hostAvatar->secret.Value(), 0) << "only its owner may read it";
    EXPECT_TRUE(hostAvatar->scoreChanges.empty()) << "spawn values raise no change events";
    int flags = 0;
    for (NetworkObject* object : late->SpawnedObjects()) {
        // The flag is the one object here that was not spawned for a player, which sets it apart
        // from the three avatars.
        if (!object->IsPlayerObject()) {
            ++flags;
            EXPECT_EQ(AvatarOf(object)->title.Value(), "flag");
            EXPECT_NEAR(object->GetTransform()->Position().x, 5.0f, 1e-6f);
        }
    }
    EXPECT_EQ(flags, 1);
}

// A scene with one networked object that is part of the scene itself.
void BuildArena(Scene&) {
    // The lever is the scene's only network object, so it gets position 0 on every peer and the
    // key "Arena", 0 finds it everywhere.
    GameObject* lever = GameObject::Create("Lever");
    lever->AddComponent<NetworkObject>();
    lever->AddComponent<Avatar>();
}

TEST_F(NetworkSessionTest, NetworkedSceneLoadReachesBothClients) {
    // The host is the only peer at this point. The clients are made by StartHostAndClients, which
    // is why they register the scene in a second loop that starts at index 1.
    for (auto& peer : session.Peers()) peer->runtime->Scenes().Register("Arena", BuildArena);
    host->runtime->Scenes().Register("HostOnly", BuildArena);
    StartHostAndClients(2);
    for (std::size_t i = 1; i < session.Peers().size(); ++i)
        session.Peers()[i]->runtime->Scenes().Register("Arena", BuildArena);

    std::vector<std::string> clientEvents;
    auto& a = *session.Peers()[1];
    a->SceneManager().onSceneEvent.AddListener([&](const SceneEvent& event) {
        clientEvents.push_back((event.type == SceneEventType::Load ? "load " : "done ") + event.sceneName);
    });
    // Started means that the load was accepted, not that the scene is there. The client's own
    // request right after it is refused and must leave no trace in the events it records.
    EXPECT_EQ(
        host->In([&] { return host->manager->SceneManager().LoadScene("Arena", LoadSceneMode::Single); }),
        SceneEventProgressStatus::Started);
    EXPECT_EQ(a.In([&] { return a->SceneManager().LoadScene("Arena", LoadSceneMode::Single); }),
              SceneEventProgressStatus::ServerOnlyAction);

    const auto leverOn = [](LoopbackSession::Peer& peer) -> Avatar* {
        for (NetworkObject* object : peer->SpawnedObjects()) {
            if (object->IsSceneObject()) return AvatarOf(object);
        }
        return nullptr;
    };
    // Waits until the lever is spawned on all three peers, since the scene may finish loading on
    // the host before the clients have it.
    ASSERT_TRUE(session.StepUntil([&] {
        for (auto& peer : session.Peers()) {
            if (!leverOn(*peer)) return false;
        }
        return true;
    }));
    host->In([&] { leverOn(*host)->title.SetValue("pulled"); });
    session.Step(3);
    for (auto& peer : session.Peers()) {
        EXPECT_EQ(peer->runtime->Scenes().ActiveScene()->Name(), "Arena");
        EXPECT_EQ(leverOn(*peer)->title.Value(), "pulled");
        // Three players and one lever. The scene was loaded as single, so a player object left
        // behind in the old scene would make the number smaller.
        EXPECT_EQ(peer->manager->SpawnedObjects().size(), 4u) << "the players came along";
    }
    // One start and one completion, from the host's load alone.
    EXPECT_EQ(clientEvents, (std::vector<std::string>{"load Arena", "done Arena"}));

    // A scene the clients do not know is never looked up beyond what they registered.
    LogCapture log;
    // The host accepts this load because it knows the scene and the Arena load has completed; with
    // that one still in flight the answer would be SceneEventInProgress and no client would hear
    // of it.
    host->In([&] { host->manager->SceneManager().LoadScene("HostOnly", LoadSceneMode::Single); });
    session.Step(5);
    EXPECT_EQ(a.runtime->Scenes().ActiveScene()->Name(), "Arena");
    // One warning from each of the two clients. They drop the message, stay in the Arena and
    // remain connected.
    EXPECT_EQ(log.Count(LogLevel::Warning, "scene 'HostOnly' is not registered here"), 2);
    EXPECT_TRUE(a->IsConnectedClient());
}

TEST_F(NetworkSessionTest, MalformedMessagesAreDroppedAndTheHostKeepsServing) {
    StartHostAndClients(2);
    auto& a = *session.Peers()[1];
    const std::uint64_t aId = a->LocalClientId();
    const std::uint64_t objectId = AvatarOn(a, aId)->NetworkObjectId();
    // Goes straight to the transport, past the client's manager, so the bytes reach the host
    // exactly as written here.
    const auto send = [&](const std::vector<std::uint8_t>& bytes) {
        a.transport->Send(a.transport->ServerTransportId(), bytes, NetworkDelivery::Reliable);
    };
    // Builds a well-formed frame for an avatar that a really owns, so that only the call index or
    // the arguments can be what the host objects to.
    const auto ping = [&](std::uint16_t index, const std::vector<std::uint8_t>& arguments) {
        ServerRpcMessage call;
        call.objectId = objectId;
        call.index = index;
        call.arguments = arguments;
        return EncodeFrame(call);
    };
    // Encodes a text as a four-byte count, lowest byte first, and then two bytes for each unit.
    // For text(2) that is 2, 0, 0, 0 and four filler bytes, eight in all.
    const auto text = [](std::uint32_t units) {
        std::vector<std::uint8_t> bytes{
            static_cast<std::uint8_t>(units), static_cast<std::uint8_t>(units >> 8),
            static_cast<std::uint8_t>(units >> 16), static_cast<std::uint8_t>(units >> 24)};
        bytes.resize(4 + 2 * std::size_t{units}, 'a');
        return bytes;
    };

    LogCapture log;
    send({0xFF, 0x00});                       // broken framing
    send({9, 1, 0, 0, 0, 0});                 // a call too short to read
    // The four bytes give a count of 2147483647 with nothing after them. The host must compare the
    // count with what is left before it reads or reserves anything.
    send(ping(0, {0xFF, 0xFF, 0xFF, 0x7F}));  // a text count past the end
    // All 10004 bytes are really there, so only the limit on length can refuse this one.
    send(ping(0, text(5000)));                // a text over the cap
    // Eight bytes would be a whole text; the ninth is left over after reading, and a call with
    // bytes left over must not run.
    send(ping(0, [&] {
        auto b = text(2);
        b.push_back(1);
        return b;
    }()));                   // a byte too many
    // The argument is a valid text, so only the index is wrong.
    send(ping(7, text(2)));  // no such call
    {
        VariableDeltaMessage forged;  // a write of the server's title
        // The object is a's own, so ownership of the object does not help: the right to write is
        // decided for each variable.
        forged.objectId = objectId;
        forged.variable = 1;
        const std::vector<std::uint8_t> value = text(1);
        forged.data = value;
        send(EncodeFrame(forged));
    }
    session.Step(3);
    // Seven bad messages, seven warnings: each is logged once and none hides the next. Only the
    // last gets as far as the check of write rights; the other six fail earlier.
    EXPECT_EQ(log.Count(LogLevel::Warning), 7);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Refused a write"), 1);
    EXPECT_TRUE(AvatarOn(*host, aId)->pings.empty());
    // "none" is the title an avatar starts with, so the forged value was not applied even for a
    // moment that lasted.
    EXPECT_EQ(AvatarOn(*host, aId)->title.Value(), "none");

    // A proper call from the same client still has to get through, which shows that the bad
    // messages cost it neither its link nor its place among the three connected clients.
    a.In([&] { AvatarOn(a, aId)->PingServerRpc("still here"); });
    session.Step(3);
    ASSERT_EQ(AvatarOn(*host, aId)->pings.size(), 1u);
    EXPECT_EQ(AvatarOn(*host, aId)->pings[0].second, "still here");
    EXPECT_EQ(host->manager->ConnectedClients().size(), 3u);
}

}  // namespace
}  // namespace engine
