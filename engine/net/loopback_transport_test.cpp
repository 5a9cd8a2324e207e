/*
 * Runs servers and clients on one LoopbackNetwork inside a single thread and checks the events
 * each end polls. Time passes only through Drain: nothing reaches a test until it drains that
 * side, and draining a server is also what completes its pending connections. The order of the
 * Drain calls is therefore part of each scenario.
 */
#include "engine/net/loopback_transport.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log/log.h"

namespace engine {
namespace {

// Polls until the inbox is empty. On a server this has a side effect, since each Connect it takes
// queues the Connect of that client.
std::vector<TransportEvent> Drain(LoopbackTransport& transport) {
    std::vector<TransportEvent> events;
    TransportEvent event;
    while (transport.PollEvent(event)) events.push_back(event);
    return events;
}

std::vector<TransportEventType> Types(const std::vector<TransportEvent>& events) {
    std::vector<TransportEventType> types;
    for (const auto& event : events) types.push_back(event.type);
    return types;
}

using T = TransportEventType;

TEST(LoopbackTransportTest, ConnectsOnEachSidesPollAndKeepsOrder) {
    auto network = LoopbackNetwork::Create();
    LoopbackTransport server(network);
    LoopbackTransport client(network);
    ASSERT_TRUE(server.StartServer());
    ASSERT_TRUE(client.StartClient());
    EXPECT_TRUE(Drain(client).empty()) << "the client's side comes up once the server saw the request";
    const auto serverEvents = Drain(server);
    ASSERT_EQ(Types(serverEvents), std::vector<T>{T::Connect});
    const std::uint64_t id = serverEvents[0].transportId;
    EXPECT_EQ(Types(Drain(client)), std::vector<T>{T::Connect});

    // Mixes the channels on purpose: both kinds share one inbox, so the unreliable payload in the
    // middle must keep its place.
    for (std::uint8_t i = 0; i < 3; ++i) {
        const std::vector<std::uint8_t> bytes{i};
        client.Send(client.ServerTransportId(), bytes,
                    i == 1 ? NetworkDelivery::Unreliable : NetworkDelivery::Reliable);
    }
    const auto received = Drain(server);
    ASSERT_EQ(received.size(), 3u);
    for (std::uint8_t i = 0; i < 3; ++i) {
        EXPECT_EQ(received[i].transportId, id);
        EXPECT_EQ(received[i].payload, std::vector<std::uint8_t>{i});
    }
    EXPECT_EQ(received[1].channel, NetworkDelivery::Unreliable);

    server.DisconnectRemoteClient(id);
    EXPECT_EQ(Types(Drain(client)), std::vector<T>{T::Disconnect});
    EXPECT_TRUE(Drain(server).empty()) << "whoever closes needs no event for it";
}

TEST(LoopbackTransportTest, EndsOfALinkSeeWhatHappened) {
    auto network = LoopbackNetwork::Create();
    LoopbackTransport server(network);
    ASSERT_TRUE(server.StartServer());
    LoopbackTransport second(network);
    EXPECT_FALSE(second.StartServer()) << "one server per address";

    LoopbackTransport lost(network);
    LoopbackTransport leaving(network);
    ASSERT_TRUE(lost.StartClient());
    ASSERT_TRUE(leaving.StartClient());
    // Ids are given in the order of the StartClient calls, so connects[0] belongs to lost and
    // connects[1] to leaving.
    const auto connects = Drain(server);
    ASSERT_EQ(connects.size(), 2u);
    // Takes the Connect events out, so the checks below see only how each link ended.
    Drain(lost);
    Drain(leaving);

    lost.DropConnection(lost.ServerTransportId());
    EXPECT_EQ(Types(Drain(lost)), std::vector<T>{T::TimedOut});
    leaving.Shutdown();
    const auto events = Drain(server);
    // The server's inbox keeps the order of the calls above: first the dropped link, then the
    // client that shut down.
    ASSERT_EQ(Types(events), (std::vector<T>{T::TimedOut, T::Disconnect}));
    EXPECT_EQ(events[0].transportId, connects[0].transportId);

    LogCapture log;
    const std::vector<std::uint8_t> big(server.Options().maxUnreliablePayload + 1, 0);
    // 1201 bytes against a limit of 1200. The link to this client is already gone, but the size
    // test runs before the client lookup, so the warning is still logged.
    server.Send(connects[0].transportId, big, NetworkDelivery::Unreliable);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "over the datagram limit";

    server.InjectFailure();
    EXPECT_EQ(Types(Drain(server)), std::vector<T>{T::TransportFailure});
}

TEST(LoopbackTransportTest, ClientWithoutAServerIsDisconnected) {
    auto network = LoopbackNetwork::Create();
    // Names an address where nobody listens. StartClient still returns true, and the failure shows
    // only in the polled event.
    LoopbackTransport client(network, LoopbackOptions{.address = "nowhere"});
    ASSERT_TRUE(client.StartClient());
    EXPECT_EQ(Types(Drain(client)), std::vector<T>{T::Disconnect});
}

TEST(LoopbackTransportTest, ServerShutdownDisconnectsItsClientsAndFreesTheAddress) {
    auto network = LoopbackNetwork::Create();
    LoopbackTransport client(network);
    {
        // The inner scope ends the server through its destructor, which calls Shutdown.
        LoopbackTransport server(network);
        ASSERT_TRUE(server.StartServer());
        ASSERT_TRUE(client.StartClient());
        Drain(server);
        Drain(client);
    }
    // The client's inbox belongs to the client, so the event is still there after the server
    // object is destroyed.
    EXPECT_EQ(Types(Drain(client)), std::vector<T>{T::Disconnect});
    EXPECT_FALSE(network->HasServer("loopback"));
    LoopbackTransport again(network);
    EXPECT_TRUE(again.StartServer());
}

}  // namespace
}  // namespace engine
