// Arbitrary bytes at the UDP transport. As a packet of ours: what decodes must encode back to
// the same bytes. As a datagram for the link's check, for a host of a few peers. Then as a real
// datagram sent to a live server on 127.0.0.1 that has a client: nothing may crash or read out
// of bounds, and the server must go on running.
#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/log/log.h"
#include "engine/net/udp_framing.h"
#include "engine/net/udp_transport.h"

namespace {

struct LiveServer {
    engine::UdpTransport server{
        engine::UdpTransportOptions{.endpoint = {"127.0.0.1", 0}, .maxConnections = 2}};
    engine::UdpTransport client;
    ENetSocket raw = ENET_SOCKET_NULL;
    ENetAddress to{};

    LiveServer() {
        if (!server.StartServer()) std::abort();
        client.SetOptions(engine::UdpTransportOptions{.endpoint = {"127.0.0.1", server.Port()}});
        if (!client.StartClient()) std::abort();
        bool up = false;
        for (int i = 0; i < 100000 && !up; ++i) {
            Pump();
            engine::TransportEvent event;
            while (client.PollEvent(event)) up = up || event.type == engine::TransportEventType::Connect;
        }
        if (!up) std::abort();
        raw = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        if (raw == ENET_SOCKET_NULL) std::abort();
        enet_address_set_host_ip(&to, "127.0.0.1");
        to.port = server.Port();
    }
    void Pump() {
        server.Service();
        engine::TransportEvent event;
        while (server.PollEvent(event)) {
        }
        server.Flush();
        client.Service();
        client.Flush();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::span<const std::uint8_t> bytes(data, size);

    if (const auto packet = engine::UdpFraming::Decode(bytes)) {
        if (engine::UdpFraming::Encode(packet->kind, packet->payload) !=
            std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
            std::abort();
    }
    const std::size_t peers = size == 0 ? 1 : 1 + data[0] % 8;
    engine::UdpFraming::CheckDatagram(bytes, peers);

    static LiveServer live;
    if (size > 0 && size <= ENET_PROTOCOL_MAXIMUM_MTU) {
        ENetBuffer buffer;
        buffer.data = const_cast<std::uint8_t*>(data);
        buffer.dataLength = size;
        enet_socket_send(live.raw, &live.to, &buffer, 1);
        live.Pump();
        if (!live.server.IsRunning()) std::abort();
    }
    return 0;
}
