// An in-process transport: several runtimes of one process, each with its own transport on one
// shared LoopbackNetwork, reach each other by address. What one side sends waits in the other
// side's queue until that side polls (its next receive phase), so every runtime ticks on its own
// virtual clock and still hears everything in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/net/network_transport.h"

namespace engine {

class LoopbackTransport;

// The shared medium: which address a server listens on.
class LoopbackNetwork {
public:
    static std::shared_ptr<LoopbackNetwork> Create() {
        return std::shared_ptr<LoopbackNetwork>(new LoopbackNetwork());
    }
    bool HasServer(const std::string& address) const;

private:
    friend class LoopbackTransport;
    struct Endpoint;
    LoopbackNetwork() = default;
    std::map<std::string, std::weak_ptr<Endpoint>> servers_;
};

struct LoopbackOptions {
    std::string address = "loopback";
    std::size_t maxReliablePayload = std::size_t{1} << 20;
    std::size_t maxUnreliablePayload = 1200;  // like a datagram on a real link
};

class LoopbackTransport final : public NetworkTransport {
public:
    explicit LoopbackTransport(std::shared_ptr<LoopbackNetwork> network, LoopbackOptions options = {});
    ~LoopbackTransport() override;
    LoopbackTransport(const LoopbackTransport&) = delete;
    LoopbackTransport& operator=(const LoopbackTransport&) = delete;

    bool StartServer() override;
    // Always starts; when no server listens at the address the attempt ends in a Disconnect event.
    bool StartClient() override;
    void Shutdown() override;
    void Send(std::uint64_t transportId, std::span<const std::uint8_t> payload,
              NetworkDelivery channel) override;
    bool PollEvent(TransportEvent& event) override;
    void DisconnectRemoteClient(std::uint64_t transportId) override;
    void DisconnectLocalClient() override;
    std::uint64_t ServerTransportId() const override { return 0; }
    std::size_t MaxPayloadSize(NetworkDelivery channel) const override;

    // Loses a connection without closing it: both ends see TimedOut. A client names the server
    // by ServerTransportId().
    void DropConnection(std::uint64_t transportId);
    // The next poll reports a transport failure.
    void InjectFailure();
    std::size_t QueuedEventCount() const;
    const LoopbackOptions& Options() const { return options_; }

private:
    using Endpoint = LoopbackNetwork::Endpoint;
    void Unlink(std::uint64_t transportId, TransportEventType peerSees, bool localSees);

    std::shared_ptr<LoopbackNetwork> network_;
    LoopbackOptions options_;
    std::shared_ptr<Endpoint> self_;
};

}  // namespace engine
