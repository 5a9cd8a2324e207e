// The transport a relayed session runs on: the host gives it its relay allocation, a client
// the allocation it joined with a code, and it then runs over UDP to the endpoint the relay
// named, the host admitting as many clients as the allocation allows. A relay that forwards
// traffic names its own server as the endpoint; the stand-ins name the host itself.
#pragma once

#include <optional>

#include "engine/net/relay_allocation.h"
#include "engine/net/udp_transport.h"

namespace engine {

class RelayTransport final : public NetworkTransport {
public:
    // `base` gives the limits; the endpoint and the connection limit come from the relay data.
    explicit RelayTransport(Runtime* runtime = nullptr, UdpTransportOptions base = {});

    // False (and logged) for an allocation without a usable endpoint or limit.
    bool SetHostRelayData(const RelayAllocation& allocation);
    bool SetClientRelayData(const RelayJoinAllocation& allocation);

    // Each fails without the matching relay data.
    bool StartServer() override;
    bool StartClient() override;
    void Shutdown() override { link_.Shutdown(); }
    void Send(std::uint64_t transportId, std::span<const std::uint8_t> payload,
              NetworkDelivery channel) override {
        link_.Send(transportId, payload, channel);
    }
    bool PollEvent(TransportEvent& event) override { return link_.PollEvent(event); }
    void DisconnectRemoteClient(std::uint64_t transportId) override {
        link_.DisconnectRemoteClient(transportId);
    }
    void DisconnectLocalClient() override { link_.DisconnectLocalClient(); }
    std::uint64_t ServerTransportId() const override { return link_.ServerTransportId(); }
    std::size_t MaxPayloadSize(NetworkDelivery channel) const override {
        return link_.MaxPayloadSize(channel);
    }

    UdpTransport& Link() { return link_; }

private:
    enum class Role { None, Host, Client };
    UdpTransportOptions base_;
    UdpTransport link_;
    Role role_ = Role::None;
    UdpEndpoint endpoint_;
    int maxConnections_ = 0;
};

}  // namespace engine
