// Small messages per second over UDP on 127.0.0.1, through our transport (framing, checks,
// events) and through bare ENet in the same run, on the reliable and the unreliable channel:
// each iteration sends a burst of 32-byte messages from a client and services the server until
// it has them all (or the link stops yielding any). The counter "framing_bytes" is what our
// framing adds to each message.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/log/log.h"
#include "engine/net/udp_framing.h"
#include "engine/net/udp_transport.h"

namespace {

using namespace engine;

constexpr int kBurst = 64;
constexpr std::size_t kMessageSize = 32;
constexpr int kIdleRounds = 20000;  // rounds without progress before a burst counts as cut short

// The static initialiser runs once per process, however often the benchmarks call this.
void Quiet() {
    static const bool once = [] {
        Log::SetLevel(LogLevel::Error);
        return true;
    }();
    (void)once;
}

void BM_RawEnet(benchmark::State& state) {
    Quiet();
    const bool reliable = state.range(0) != 0;
    if (enet_initialize() != 0) std::abort();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    // Port 0 lets the system pick a free port. ENet stores the real one in the server's address,
    // from where it is copied for the client.
    address.port = 0;
    // Four peers, two channels and no bandwidth limit. The client has no address to listen on and
    // room for one peer.
    ENetHost* server = enet_host_create(&address, 4, 2, 0, 0);
    ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
    if (!server || !client) std::abort();
    address.port = server->address.port;
    ENetPeer* peer = enet_host_connect(client, &address, 2, 0);
    ENetEvent event;
    bool up = false;
    // Both hosts live on this thread and the calls return without waiting, so they are serviced in
    // turn until the handshake is through.
    while (!up) {
        while (enet_host_service(server, &event, 0) > 0) {
        }
        while (enet_host_service(client, &event, 0) > 0) up = up || event.type == ENET_EVENT_TYPE_CONNECT;
    }
    const std::vector<std::uint8_t> message(kMessageSize, 7);
    std::int64_t received = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) {
            // The packet copies the message, so the buffer can be reused. A successful send hands
            // the packet over to ENet. Reliable messages use channel 0, the others channel 1.
            enet_peer_send(
                peer, reliable ? 0 : 1,
                enet_packet_create(message.data(), message.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
        }
        // Sends the queued burst now instead of at the client's next service call.
        enet_host_flush(client);
        int got = 0, idle = 0;
        // Lost unreliable messages never arrive, so the count alone could not end the loop. If 60
        // of 64 come through, it leaves after kIdleRounds empty rounds with got at 60.
        while (got < kBurst && idle < kIdleRounds) {
            int progress = 0;
            while (enet_host_service(server, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    ++got, ++progress;
                    // A received packet belongs to the receiver and would leak if not destroyed.
                    enet_packet_destroy(event.packet);
                }
            }
            // The client has to be serviced too, so that it takes in the server's
            // acknowledgements. Its events are of no interest.
            while (enet_host_service(client, &event, 0) > 0) {
            }
            idle = progress ? 0 : idle + 1;
        }
        // Counts what arrived, not what was sent, so losses lower the reported rate.
        received += got;
    }
    state.SetItemsProcessed(received);
    state.counters["framing_bytes"] = 0;
    enet_peer_disconnect_now(peer, 0);
    enet_host_destroy(client);
    enet_host_destroy(server);
}

// Follows the same pattern as BM_RawEnet with the same burst, message size and idle limit. The two
// loops must be changed together to stay comparable.
void BM_UdpTransport(benchmark::State& state) {
    Quiet();
    const bool reliable = state.range(0) != 0;
    // Port 0 again; the client is given the port the server reports after starting.
    UdpTransport server(UdpTransportOptions{.endpoint = {"127.0.0.1", 0}, .maxConnections = 4});
    if (!server.StartServer()) std::abort();
    UdpTransport client(UdpTransportOptions{.endpoint = {"127.0.0.1", server.Port()}});
    if (!client.StartClient()) std::abort();
    TransportEvent event;
    bool up = false;
    while (!up) {
        server.Service();
        while (server.PollEvent(event)) {
        }
        server.Flush();
        client.Service();
        while (client.PollEvent(event)) up = up || event.type == TransportEventType::Connect;
    }
    const auto channel = reliable ? NetworkDelivery::Reliable : NetworkDelivery::Unreliable;
    const std::vector<std::uint8_t> message(kMessageSize, 7);
    std::int64_t received = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) client.Send(client.ServerTransportId(), message, channel);
        client.Flush();
        int got = 0, idle = 0;
        while (got < kBurst && idle < kIdleRounds) {
            int progress = 0;
            server.Service();
            while (server.PollEvent(event)) {
                if (event.type == TransportEventType::Data) ++got, ++progress;
            }
            client.Service();
            while (client.PollEvent(event)) {
            }
            idle = progress ? 0 : idle + 1;
        }
        received += got;
    }
    state.SetItemsProcessed(received);
    state.counters["framing_bytes"] = static_cast<double>(UdpFraming::kHeaderSize);
}

// Runs the reliable case first. Rates are based on wall time, since CPU time would leave out any
// waiting.
BENCHMARK(BM_RawEnet)->Arg(1)->Arg(0)->ArgName("reliable")->UseRealTime();
BENCHMARK(BM_UdpTransport)->Arg(1)->Arg(0)->ArgName("reliable")->UseRealTime();

}  // namespace
