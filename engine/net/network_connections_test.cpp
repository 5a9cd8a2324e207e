// Admission on the server: requests that come in together are answered in the order they came,
// requests a client had no right to send are dropped, and the host's own refusal ends its session.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/testing/loopback_session.h"
#include "engine/testing/network_test_objects.h"

namespace engine {
namespace {

class NetworkConnectionsTest : public ::testing::Test {
protected:
    // The payload becomes the connectionData of the peer, which the approval callback receives as
    // bytes.
    LoopbackSession::Peer& AddPeer(const std::string& name, const std::string& payload) {
        return session.AddPeer(name, [&](NetworkManager& manager) {
            manager.Config().prefabs.Add(testing::AvatarPrefab());
            manager.Config().playerPrefab = testing::AvatarPrefab();
            manager.Config().connectionData = std::vector<std::uint8_t>(payload.begin(), payload.end());
        });
    }
    // Callback and listener are set before the host starts, so that the host's own approval and
    // connected event, both with id 0, are recorded too. Any payload except "reject" is approved.
    void StartHost(const std::string& payload = "host") {
        host = &AddPeer("host", payload);
        host->manager->Config().connectionApproval = true;
        host->manager->SetConnectionApprovalCallback(
            [this](const ConnectionApprovalRequest& request,
                   const std::shared_ptr<ConnectionApprovalResponse>& response) {
                const std::string text(request.Payload.begin(), request.Payload.end());
                asked.push_back(request.ClientNetworkId);
                response->Approved = text != "reject";
                response->CreatePlayerObject = response->Approved;
                // Set for approvals as well, but only Refuse sends it.
                response->Reason = "not you";
            });
        host->manager->clientConnected.AddListener([this](std::uint64_t id) {
            connected.push_back(id);
            // Taken inside the event, so it records whether the player existed at that moment
            // rather than at the end of the test.
            players.push_back(host->manager->GetPlayerNetworkObject(id) != nullptr);
        });
        host->In([&] { host->manager->StartHost(); });
    }

    LoopbackSession session;
    // Points to a peer that the session holds, as do the pointers the tests collect.
    LoopbackSession::Peer* host = nullptr;
    std::vector<std::uint64_t> asked;
    std::vector<std::uint64_t> connected;
    std::vector<bool> players;
};

// All three clients start before the session is stepped by the test, so their requests overlap on
// the host.
TEST_F(NetworkConnectionsTest, ClientsAskingTogetherAreAnsweredInTurnEachWithItsPlayerBeforeItsEvent) {
    StartHost();
    std::vector<LoopbackSession::Peer*> clients;
    for (const char* name : {"a", "b", "c"}) {
        auto& client = AddPeer(name, "fast");
        client.In([&] { client->StartClient(); });
        clients.push_back(&client);
    }
    ASSERT_TRUE(session.StepUntil([&] {
        for (auto* client : clients) {
            if (!(*client)->IsConnectedClient()) return false;
        }
        return true;
    }));
    // The host asks for itself first as 0; the clients then get 1, 2 and 3 in the order they were
    // started.
    EXPECT_EQ(asked, (std::vector<std::uint64_t>{0, 1, 2, 3}));
    EXPECT_EQ(connected, (std::vector<std::uint64_t>{0, 1, 2, 3}));
    EXPECT_EQ(players, (std::vector<bool>{true, true, true, true}))
        << "the player exists when game code hears";
    // Four objects are the avatars of the host and the three clients. A client that joined early
    // must have received the later ones as well.
    for (auto* client : clients)
        EXPECT_EQ((*client)->SpawnedObjects().size(), 4u) << "everyone sees everyone";
    EXPECT_EQ(host->manager->ConnectionState(), NetworkConnectionState::Connected);
    EXPECT_EQ(clients[0]->manager->ConnectionState(), NetworkConnectionState::Connected);
}

// Covers both states in which a request is unwanted: while the first one is still unanswered, and
// after admission.
TEST_F(NetworkConnectionsTest, RequestsAClientHadNoRightToSendAreDropped) {
    StartHost();
    // A raw link that asks twice before its answer comes.
    auto transport = std::make_unique<LoopbackTransport>(session.Network());
    // A bare transport with no manager behind it lets the test choose the exact bytes that are
    // sent.
    ASSERT_TRUE(transport->StartClient());
    const auto request = EncodeFrame(ConnectionRequestMessage{{'r', 'e', 'j', 'e', 'c', 't'}});
    TransportEvent event;
    while (!transport->PollEvent(event)) session.Step();
    ASSERT_EQ(event.type, TransportEventType::Connect);
    // Both frames go out in a single send, so the second is there before the first can be
    // answered.
    auto twice = request;
    twice.insert(twice.end(), request.begin(), request.end());
    LogCapture log;
    transport->Send(transport->ServerTransportId(), twice, NetworkDelivery::Reliable);
    session.Step(3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "a second connection request"), 1);
    // 0 is the host and 1 the raw link; a repeated request that got through would add another 1.
    EXPECT_EQ(asked, (std::vector<std::uint64_t>{0, 1})) << "the approval heard it once";

    // The refused link hears the reason and is closed.
    std::vector<TransportEventType> heard;
    while (transport->PollEvent(event)) heard.push_back(event.type);
    // The one Data event is the reason, queued before the link is closed. An approval or a
    // snapshot would show up as further Data events.
    ASSERT_EQ(heard,
              (std::vector<TransportEventType>{TransportEventType::Data, TransportEventType::Disconnect}));
    EXPECT_TRUE(host->manager->PendingClients().empty());

    // An admitted client that asks again is dropped and stays.
    auto& client = AddPeer("client", "fast");
    client.In([&] { client->StartClient(); });
    ASSERT_TRUE(session.StepUntil([&] { return client->IsConnectedClient(); }));
    // Sent through the client's transport, past its manager. The payload is "reject", so a host
    // that ran the approval again would turn the client away.
    client.transport->Send(client.transport->ServerTransportId(), request, NetworkDelivery::Reliable);
    session.Step(3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "the client is already admitted"), 1);
    EXPECT_TRUE(host->manager->ConnectedClients().contains(client->LocalClientId()));
}

// Nothing is stepped after StartHost: the host's request, its refusal and the end of the session
// are expected to be complete when that call returns.
TEST_F(NetworkConnectionsTest, TheHostsOwnRefusalEndsItsSession) {
    LogCapture log;
    StartHost("reject");
    EXPECT_FALSE(host->manager->IsListening());
    EXPECT_EQ(host->manager->ConnectionState(), NetworkConnectionState::Offline);
    EXPECT_EQ(host->manager->Role(), NetworkRole::None);
    EXPECT_EQ(log.Count(LogLevel::Error, "refused by the approval"), 1);
    // The refusal comes before Admit, so the connected event is never raised.
    EXPECT_TRUE(connected.empty());
}

}  // namespace
}  // namespace engine
