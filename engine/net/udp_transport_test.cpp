// The UDP transport over real sockets on 127.0.0.1: two or more links in one process, serviced
// in turn until what a test waits for arrives or a deadline passes.
#include "engine/net/udp_transport.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/log/log.h"
#include "engine/net/udp_framing.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies exactly the characters of the string, with no terminating zero, so `B("abc")` is three
// bytes and payload comparisons can be exact.
Bytes B(const std::string& text) { return {text.begin(), text.end()}; }

// Services everything in `pump` until `done` holds; false when the deadline passed first.
bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done, double seconds = 10.0) {
    // A steady clock, so a change of the system time can neither cut a wait short nor stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock and before the first pump. One that already holds
    // returns true without servicing anything, and one that the last pump made true still counts
    // even if the deadline has passed meanwhile. There is no sleep: the loop spins, which works
    // because servicing never blocks.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pump();
    }
    return true;
}

// Keeps the events of a transport for the test to look at.
struct Recorder {
    // Held by reference, so the transport must outlive its recorder. Events pile up over the whole
    // test and are never cleared, which is why the tests compare running totals.
    UdpTransport& transport;
    std::vector<TransportEvent> events;

    // One turn of a link: Service() takes in what arrived and raises the events, the loop drains
    // them all, and Flush() sends what is queued now instead of leaving it for a later turn.
    void Take() {
        transport.Service();
        TransportEvent event;
        while (transport.PollEvent(event)) events.push_back(std::move(event));
        transport.Flush();
    }
    int Count(TransportEventType type) const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& event : events) count += event.type == type;
        return count;
    }
    // Searches from the newest event back and gives null when there is none, so callers first wait
    // for a count above zero. The pointer goes into `events`: a later Take() that appends may
    // reallocate the vector and leave it dangling, so use it at once.
    const TransportEvent* Last(TransportEventType type) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->type == type) return &*it;
        return nullptr;
    }
};

// Port 0 lets the system choose a free port, so the tests need no fixed port number and do not
// collide with each other or with other programs.
UdpTransportOptions ServerOptions(int maxConnections = 4) {
    UdpTransportOptions options;
    options.endpoint = UdpEndpoint{"127.0.0.1", 0};
    options.maxConnections = maxConnections;
    return options;
}

// Call it only after the server has started: Port() is 0 until then, and StartClient() refuses a
// server port of 0.
UdpTransportOptions ClientOptions(const UdpTransport& server) {
    UdpTransportOptions options;
    options.endpoint = UdpEndpoint{"127.0.0.1", server.Port()};
    return options;
}

TEST(UdpFramingTest, EncodesAndDecodesPackets) {
    const Bytes payload = B("abc");
    const Bytes packet = UdpFraming::Encode(UdpPacketKind::Data, payload);
    EXPECT_EQ(packet.size(), payload.size() + UdpFraming::kHeaderSize);
    const auto decoded = UdpFraming::Decode(packet);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->kind, UdpPacketKind::Data);
    EXPECT_EQ(Bytes(decoded->payload.begin(), decoded->payload.end()), payload);
    EXPECT_TRUE(UdpFraming::Decode(UdpFraming::Encode(UdpPacketKind::Accept, {})));

    // Each row breaks one rule, and `why` is a piece of the error text it must produce, so a
    // packet rejected for the wrong reason fails the test too. The last row is an accept with one
    // byte of payload; the same kind without payload decodes above.
    const struct {
        Bytes packet;
        const char* why;
    } bad[] = {
        {{}, "shorter"},
        {{UdpFraming::kMarker}, "shorter"},
        {{0x00, 0x12, 1}, "marker"},
        {{UdpFraming::kMarker, 0x22}, "version"},
        {{UdpFraming::kMarker, 0x1F}, "unknown kind"},
        {{UdpFraming::kMarker, 0x10}, "unknown kind"},
        {{UdpFraming::kMarker, 0x11, 9}, "accept"},
    };
    for (const auto& [bytes, why] : bad) {
        // A fresh string for each row, so text left by an earlier row cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(UdpFraming::Decode(bytes, &error)) << why;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

TEST(UdpFramingTest, ChecksTheShapeOfDatagrams) {
    // A connectionless header (peer 0xFFF) with a ping, and one with a reliable send of 3 bytes.
    const Bytes ping = {0x0F, 0xFF, 0x85, 0xFF, 0x00, 0x01};
    // The two bytes before the letters give the payload length: 0x00 0x03 is 3, matching 'a', 'b',
    // 'c'. The "past the end" row below claims 0xFF 0xFF, 65535 bytes, and carries one.
    const Bytes send = {0x80, 0x00, 0x12, 0x34, 0x86, 0x00, 0x00, 0x01, 0x00, 0x03, 'a', 'b', 'c'};
    const struct {
        Bytes datagram;
        bool ok;
        const char* why;
    } cases[] = {
        {ping, true, ""},
        {send, true, ""},
        {{}, false, "shorter"},
        {{0x0F}, false, "shorter"},
        {{0x0F, 0xFF}, false, "no command"},
        {{0x80, 0x00, 0x12}, false, "shorter"},
        {{0x0F, 0xFF, 0x85, 0xFF}, false, "inside a command"},
        {{0x0F, 0xFF, 0x85}, false, "command header"},
        {{0x0F, 0xFF, 0x8F, 0xFF, 0x00, 0x01}, false, "unknown kind"},
        {{0x0F, 0xFF, 0x80, 0xFF, 0x00, 0x01}, false, "unknown kind"},
        {{0x80, 0x00, 0x12, 0x34, 0x86, 0x00, 0x00, 0x01, 0xFF, 0xFF, 'a'}, false, "past the end"},
        {{0x4F, 0xFF, 0x85, 0xFF, 0x00, 0x01}, false, "compression"},
        {{0x00, 0x09, 0x85, 0xFF, 0x00, 0x01}, false, "peer"},
    };
    for (const auto& [datagram, ok, why] : cases) {
        std::string error;
        // The check runs with 4 as its second argument. The row naming peer 9 is rejected for its
        // peer, while 0xFFF passes because it marks a connectionless datagram and is no real peer
        // number.
        EXPECT_EQ(UdpFraming::CheckDatagram(datagram, 4, &error), ok) << why;
        if (!ok) {
            EXPECT_NE(error.find(why), std::string::npos) << error;
        }
    }
}

TEST(UdpEndpointTest, ParsesAddressAndPort) {
    EXPECT_EQ(UdpEndpoint::Parse("127.0.0.1:7777")->port, 7777);
    EXPECT_EQ(UdpEndpoint::Parse("localhost:1")->host, "localhost");
    // The ports step just outside 1..65535 on both sides: 0, 65536 and -1. Port 0 is invalid only
    // as text; ServerOptions() sets it directly in the endpoint to ask for any free port.
    for (const char* text : {"", "127.0.0.1", "127.0.0.1:", ":80", "127.0.0.1:0", "127.0.0.1:65536",
                             "1.2.3.4:8x", "not-an-address:80", "127.0.0.1:-1"}) {
        EXPECT_FALSE(UdpEndpoint::Parse(text)) << text;
    }
}

// Follows one link through its whole life: connect, data both ways on both channels, then an
// orderly close seen by the server.
TEST(UdpTransportTest, ConnectsCarriesBothChannelsAndClosesCleanly) {
    UdpTransport server(ServerOptions());
    ASSERT_TRUE(server.StartServer());
    ASSERT_NE(server.Port(), 0);
    UdpTransport client(ClientOptions(server));
    ASSERT_TRUE(client.StartClient());
    Recorder s{server}, c{client};
    // Both ends live on this thread, so each turn must service both; pumping only one would leave
    // its messages unanswered.
    auto pump = [&] { s.Take(), c.Take(); };
    ASSERT_TRUE(PumpUntil(
        pump, [&] { return s.Count(TransportEventType::Connect) && c.Count(TransportEventType::Connect); }));
    // The server names the client by an id it hands out itself, whereas the client knows the
    // server by the fixed id 0. Replies must therefore use `id`, not 0.
    const std::uint64_t id = s.Last(TransportEventType::Connect)->transportId;
    EXPECT_EQ(c.Last(TransportEventType::Connect)->transportId, client.ServerTransportId());

    // The numbers in the texts let the check below prove the order as well as the arrival.
    for (int i = 0; i < 3; ++i) client.Send(0, B("r" + std::to_string(i)), NetworkDelivery::Reliable);
    client.Send(0, B("u"), NetworkDelivery::Unreliable);
    server.Send(id, B("back"), NetworkDelivery::Reliable);
    // The server's four are the three reliable messages plus the unreliable one.
    ASSERT_TRUE(PumpUntil(pump, [&] {
        return s.Count(TransportEventType::Data) == 4 && c.Count(TransportEventType::Data) == 1;
    }));
    std::vector<std::string> reliable;
    for (const auto& event : s.events) {
        // Only the reliable messages are compared as a sequence; the unreliable one may turn up
        // anywhere among them.
        if (event.type != TransportEventType::Data) continue;
        EXPECT_EQ(event.transportId, id);
        if (event.channel == NetworkDelivery::Reliable)
            reliable.emplace_back(event.payload.begin(), event.payload.end());
    }
    EXPECT_EQ(reliable, (std::vector<std::string>{"r0", "r1", "r2"}));
    EXPECT_EQ(B("back"), c.Last(TransportEventType::Data)->payload);
    EXPECT_TRUE(server.RoundTripTime(id).has_value());
    EXPECT_TRUE(client.RoundTripTime(0).has_value());
    EXPECT_FALSE(server.RoundTripTime(id + 100).has_value());

    // Over the unreliable limit: not sent at all.
    client.Send(0, Bytes(UdpTransport::kMaxUnreliablePayload + 1, 1), NetworkDelivery::Unreliable);
    // The pump keeps calling Service(), PollEvent() and Flush() on the client after this, so those
    // calls have to work on a transport that has been shut down.
    client.Shutdown();
    ASSERT_TRUE(PumpUntil(pump, [&] { return s.Count(TransportEventType::Disconnect) == 1; }));
    // A close that was announced arrives as Disconnect; TimedOut is kept for a link that went
    // silent.
    EXPECT_EQ(s.Count(TransportEventType::TimedOut), 0);
    // Still four: the oversized unreliable payload was dropped by the sender and did not arrive
    // late or in pieces.
    EXPECT_EQ(s.Count(TransportEventType::Data), 4);
    EXPECT_EQ(server.AdmittedCount(), 0u);
}

TEST(UdpTransportTest, AServerThatCannotListenKeepsTheSystemsReason) {
    UdpTransport first(ServerOptions());
    ASSERT_TRUE(first.StartServer());
    EXPECT_EQ(first.StartError(), "");
    UdpTransportOptions taken = ServerOptions();
    // `first` still holds this port while `second` tries to bind it, which is what makes the start
    // fail.
    taken.endpoint.port = first.Port();
    UdpTransport second(taken);
    EXPECT_FALSE(second.StartServer());
    // The expected text is taken from the system for the same error code, so the test does not
    // depend on one platform's wording.
    EXPECT_EQ(second.StartError(), std::generic_category().message(EADDRINUSE));
    UdpTransportOptions unusable = ServerOptions();
    unusable.endpoint.host = "not an address";
    UdpTransport third(unusable);
    EXPECT_FALSE(third.StartServer());
    EXPECT_NE(third.StartError().find("not an address"), std::string::npos) << third.StartError();
}

TEST(UdpTransportTest, RefusesAClientBeyondThePeerLimit) {
    UdpTransport server(ServerOptions(1));
    ASSERT_TRUE(server.StartServer());
    UdpTransport first(ClientOptions(server)), second(ClientOptions(server));
    Recorder s{server}, a{first}, b{second};
    auto pump = [&] { s.Take(), a.Take(), b.Take(); };
    ASSERT_TRUE(first.StartClient());
    // The first client must hold the only place before the second starts; otherwise either of them
    // could be the one refused.
    ASSERT_TRUE(PumpUntil(pump, [&] { return a.Count(TransportEventType::Connect) == 1; }));
    ASSERT_TRUE(second.StartClient());
    ASSERT_TRUE(PumpUntil(pump, [&] { return b.Count(TransportEventType::Disconnect) == 1; }));
    EXPECT_EQ(b.Count(TransportEventType::Connect), 0) << "a refused client never hears of a connection";
    EXPECT_EQ(second.LastCloseCode(), UdpCloseCode::Full);
    EXPECT_EQ(server.Statistics().refusedConnections, 1u);
    // The refusal is silent on the server side as well: it is counted in the statistics and raises
    // no Connect event.
    EXPECT_EQ(s.Count(TransportEventType::Connect), 1);

    // The admitted client is still served.
    first.Send(0, B("still here"), NetworkDelivery::Reliable);
    ASSERT_TRUE(PumpUntil(pump, [&] { return s.Count(TransportEventType::Data) == 1; }));
}

TEST(UdpTransportTest, DisconnectsAPeerThatDoesNotRead) {
    UdpTransportOptions options = ServerOptions();
    // 256 KiB is 16 chunks of 16 KiB, so the limit is reached after a few sends; the default of 8
    // MiB would take 512.
    options.maxQueuedBytes = 256 * 1024;
    UdpTransport server(options);
    ASSERT_TRUE(server.StartServer());
    UdpTransport reader(ClientOptions(server)), sleeper(ClientOptions(server));
    Recorder s{server}, r{reader}, z{sleeper};
    ASSERT_TRUE(reader.StartClient());
    ASSERT_TRUE(sleeper.StartClient());
    auto pump = [&] { s.Take(), r.Take(), z.Take(); };
    ASSERT_TRUE(PumpUntil(
        pump, [&] { return r.Count(TransportEventType::Connect) && z.Count(TransportEventType::Connect); }));
    std::uint64_t readerId = 0, idleId = 0;
    // The clients may be admitted in either order, so the Connect events alone do not tell whose
    // id is whose. The reader's message reveals its id, and the other connected id is then the
    // sleeper's.
    reader.Send(0, B("me"), NetworkDelivery::Reliable);
    ASSERT_TRUE(PumpUntil(pump, [&] { return s.Count(TransportEventType::Data) == 1; }));
    readerId = s.Last(TransportEventType::Data)->transportId;
    for (const auto& event : s.events)
        if (event.type == TransportEventType::Connect && event.transportId != readerId)
            idleId = event.transportId;
    ASSERT_NE(idleId, 0u);

    // The sleeper is never serviced again: what is sent to it waits unacknowledged.
    const Bytes chunk(16 * 1024, 7);
    LogCapture log;
    int sent = 0;
    // The cap of 1000 ends the loop if the disconnect never comes, and the assertion after it then
    // reports the failure.
    while (s.Count(TransportEventType::Disconnect) == 0 && sent < 1000) {
        server.Send(idleId, chunk, NetworkDelivery::Reliable);
        server.Send(readerId, B("tick"), NetworkDelivery::Reliable);
        ++sent;
        s.Take();
        r.Take();
    }
    ASSERT_EQ(s.Count(TransportEventType::Disconnect), 1);
    EXPECT_EQ(s.Last(TransportEventType::Disconnect)->transportId, idleId);
    // The bound is 262144 + 16384 + 65536 = 344064 bytes, or 21 chunks. It leaves room for the
    // chunk that crosses the limit and for some data the sleeper's side took in before the queue
    // began to grow.
    EXPECT_LE(sent * chunk.size(), options.maxQueuedBytes + chunk.size() + 64 * 1024)
        << "the queue stayed bounded";
    EXPECT_EQ(server.Statistics().overflowDisconnects, 1u);
    EXPECT_TRUE(log.Contains("did not read"));
    EXPECT_EQ(server.QueuedBytes(idleId), 0u);
    // The reader was sent one "tick" per turn and must receive all of them: dropping the sleeper
    // costs the other peers nothing.
    ASSERT_TRUE(
        PumpUntil([&] { s.Take(), r.Take(); }, [&] { return r.Count(TransportEventType::Data) == sent; }));
}

TEST(UdpTransportTest, DropsMalformedDatagramsAndPacketsAndKeepsServing) {
    UdpTransport server(ServerOptions());
    ASSERT_TRUE(server.StartServer());
    Recorder s{server};
    LogCapture log;

    // Raw bytes at the port, twice from one socket: dropped, logged once.
    const ENetSocket raw = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ASSERT_NE(raw, ENET_SOCKET_NULL);
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = server.Port();
    const char garbage[] = "\x00\x01garbage that is not a datagram of the link";
    ENetBuffer buffer;
    buffer.data = const_cast<char*>(garbage);
    // `sizeof` is needed because the text begins with a zero byte, at which `strlen` would stop
    // with a length of 0. It also counts the terminating zero, which does no harm here.
    buffer.dataLength = sizeof garbage;
    ASSERT_GT(enet_socket_send(raw, &to, &buffer, 1), 0);
    ASSERT_GT(enet_socket_send(raw, &to, &buffer, 1), 0);
    ASSERT_TRUE(PumpUntil([&] { s.Take(); }, [&] { return server.Statistics().malformedDatagrams == 2; }));
    enet_socket_destroy(raw);
    // Both datagrams are counted but one warning is written: they share a socket, hence one
    // address and port, and so count as one sender.
    EXPECT_EQ(log.Count(LogLevel::Warning, "malformed datagram"), 1);

    // A link-level peer whose packets are not ours: dropped, logged once, the link stays.
    ENetHost* rogue = enet_host_create(nullptr, 1, 2, 0, 0);
    ASSERT_NE(rogue, nullptr);
    // The last argument travels with the connection request. Sending the protocol version there
    // gets this plain ENet host admitted, so its bad packets reach the packet check.
    ENetPeer* peer = enet_host_connect(rogue, &to, 2, UdpFraming::kVersion);
    ENetEvent event;
    bool up = false;
    ASSERT_TRUE(PumpUntil(
        [&] {
            s.Take();
            // A timeout of 0 returns at once, so the server and this host can take turns on one
            // thread. A received packet belongs to the receiver and must be destroyed here.
            while (enet_host_service(rogue, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) up = true;
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            }
        },
        [&] { return up && s.Count(TransportEventType::Connect) == 1; }));
    for (int i = 0; i < 2; ++i) {
        const std::uint8_t bad[] = {0x13, 0x37, 0x00};
        // ENet copies the bytes into the packet, so the local array may go out of scope; a packet
        // that was queued successfully is then owned and freed by ENet.
        enet_peer_send(peer, 0, enet_packet_create(bad, sizeof bad, ENET_PACKET_FLAG_RELIABLE));
    }
    enet_host_flush(rogue);
    ASSERT_TRUE(PumpUntil(
        [&] {
            s.Take();
            while (enet_host_service(rogue, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        },
        [&] { return server.Statistics().malformedPackets == 2; }));
    EXPECT_EQ(log.Count(LogLevel::Warning, "malformed packet"), 1);
    EXPECT_EQ(s.Count(TransportEventType::Data), 0);
    EXPECT_EQ(s.Count(TransportEventType::Disconnect), 0);

    // An honest client is still served.
    UdpTransport client(ClientOptions(server));
    ASSERT_TRUE(client.StartClient());
    Recorder c{client};
    client.Send(0, B("early"), NetworkDelivery::Reliable);  // before the accept: not sent
    ASSERT_TRUE(
        PumpUntil([&] { s.Take(), c.Take(); }, [&] { return c.Count(TransportEventType::Connect) == 1; }));
    client.Send(0, B("hi"), NetworkDelivery::Reliable);
    ASSERT_TRUE(
        PumpUntil([&] { s.Take(), c.Take(); }, [&] { return s.Count(TransportEventType::Data) == 1; }));
    // Had "early" been queued until the accept, it would have arrived ahead of "hi" on the ordered
    // channel.
    EXPECT_EQ(s.Last(TransportEventType::Data)->payload, B("hi"));
    enet_host_destroy(rogue);
}

TEST(UdpTransportTest, ReportsALinkThatFallsSilentAsTimedOut) {
    UdpTransportOptions options = ServerOptions();
    // Only the server's limit is shortened; the client keeps its default of 10 seconds.
    options.timeoutMs = 300;
    UdpTransport server(options);
    ASSERT_TRUE(server.StartServer());
    UdpTransport client(ClientOptions(server));
    ASSERT_TRUE(client.StartClient());
    Recorder s{server}, c{client};
    ASSERT_TRUE(
        PumpUntil([&] { s.Take(), c.Take(); }, [&] { return c.Count(TransportEventType::Connect) == 1; }));
    // The client stops answering without closing.
    ASSERT_TRUE(PumpUntil([&] { s.Take(); }, [&] { return s.Count(TransportEventType::TimedOut) == 1; }));
    EXPECT_EQ(s.Count(TransportEventType::Disconnect), 0);
}

TEST(UdpTransportTest, AClientWithNoServerEndsInADisconnect) {
    UdpTransportOptions options;
    options.endpoint = UdpEndpoint{"127.0.0.1", PickFreeUdpPort()};
    // The attempt ends by the connect time-out, not the far longer one of a link that was up.
    options.connectTimeoutMs = 300;
    // Longer than the 10 seconds PumpUntil() allows, so the wait below fails if the attempt is
    // governed by this value instead of the connect time-out.
    options.timeoutMs = 60'000;
    UdpTransport client(options);
    ASSERT_TRUE(client.StartClient());
    Recorder c{client};
    ASSERT_TRUE(PumpUntil([&] { c.Take(); }, [&] { return !c.events.empty(); }));
    // A failed attempt is reported as Disconnect, not TimedOut, although time is what ended it.
    // The close code stays Lost because no host ever sent one.
    EXPECT_EQ(c.events.front().type, TransportEventType::Disconnect);
    EXPECT_EQ(client.LastCloseCode(), UdpCloseCode::Lost);
    EXPECT_EQ(DescribeCloseCode(client.LastCloseCode()), "nothing answered");

    // Port 0 means "any free port" only to a server; for a client it names no destination, so the
    // start fails at once without raising an attempt.
    UdpTransport nowhere(UdpTransportOptions{.endpoint = UdpEndpoint{"127.0.0.1", 0}});
    EXPECT_FALSE(nowhere.StartClient()) << "a client needs a port";
}

}  // namespace
}  // namespace engine
