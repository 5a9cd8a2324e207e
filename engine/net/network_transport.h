// The byte-oriented link under the network manager: a server accepts connections, a client makes
// one, both send payloads on a reliable-ordered or an unreliable channel and poll what happened.
// Connections are named by transport ids, which the manager maps to its own client ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class NetworkDelivery : std::uint8_t {
    Unreliable = 0,  // may be lost or reordered
    Reliable = 1,    // arrives once, in the order it was sent on this channel
};

enum class TransportEventType {
    Connect,           // a connection came up (server: a new client; client: the server)
    Disconnect,        // it was closed by either side, or a client's attempt failed
    TimedOut,          // it was lost without being closed
    Data,              // a payload arrived
    TransportFailure,  // the transport can no longer work; the manager shuts down
};

struct TransportEvent {
    TransportEventType type = TransportEventType::Data;
    std::uint64_t transportId = 0;  // the peer the event concerns
    NetworkDelivery channel = NetworkDelivery::Reliable;
    std::vector<std::uint8_t> payload;
};

class NetworkTransport {
public:
    virtual ~NetworkTransport() = default;

    // Each returns false when the transport cannot start that way (nothing is then running).
    virtual bool StartServer() = 0;
    virtual bool StartClient() = 0;
    // Closes every connection; the transport may be started again afterwards.
    virtual void Shutdown() = 0;

    virtual void Send(std::uint64_t transportId, std::span<const std::uint8_t> payload,
                      NetworkDelivery channel) = 0;
    // The next event, false when there is none now.
    virtual bool PollEvent(TransportEvent& event) = 0;

    // Server: closes one client's connection. Client: closes its connection to the server.
    virtual void DisconnectRemoteClient(std::uint64_t transportId) = 0;
    virtual void DisconnectLocalClient() = 0;

    // The transport id a client uses for the server.
    virtual std::uint64_t ServerTransportId() const = 0;
    // The largest payload one Send may carry on the channel.
    virtual std::size_t MaxPayloadSize(NetworkDelivery channel) const = 0;
};

}  // namespace engine
