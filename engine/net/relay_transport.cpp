/*
 * Turns relay allocations into settings for a UDP link, which does the actual networking. Relay
 * data must be set before the matching start, which copies it into the link's options. There is
 * one role at a time, so setting client data after host data makes StartServer fail, and the
 * reverse.
 */
#include "engine/net/relay_transport.h"

#include "engine/log/log.h"

namespace engine {

RelayTransport::RelayTransport(Runtime* runtime, UdpTransportOptions base)
    : base_(base), link_(base, runtime) {}

bool RelayTransport::SetHostRelayData(const RelayAllocation& allocation) {
    // Checked before any member changes, so a refused allocation leaves the earlier role and
    // endpoint in force.
    const auto endpoint = UdpEndpoint::Parse(allocation.endpoint);
    if (!endpoint || allocation.maxConnections < 1) {
        Log::Error("The relay allocation {} names no usable endpoint or connection limit",
                   allocation.allocationId);
        return false;
    }
    role_ = Role::Host;
    endpoint_ = *endpoint;
    maxConnections_ = allocation.maxConnections;
    return true;
}

bool RelayTransport::SetClientRelayData(const RelayJoinAllocation& allocation) {
    const auto endpoint = UdpEndpoint::Parse(allocation.endpoint);
    if (!endpoint) {
        Log::Error("The joined relay allocation {} names no usable endpoint", allocation.hostAllocationId);
        return false;
    }
    role_ = Role::Client;
    endpoint_ = *endpoint;
    return true;
}

bool RelayTransport::StartServer() {
    if (role_ != Role::Host) {
        Log::Error("The relay transport has no host allocation to serve");
        return false;
    }
    // Starts from a fresh copy, so the base limits survive restarts with different allocations.
    UdpTransportOptions options = base_;
    options.endpoint = endpoint_;
    options.maxConnections = maxConnections_;
    link_.SetOptions(options);
    return link_.StartServer();
}

bool RelayTransport::StartClient() {
    if (role_ != Role::Client) {
        Log::Error("The relay transport has no joined allocation to connect to");
        return false;
    }
    // The connection limit stays the base one here, even if a host allocation was set earlier.
    UdpTransportOptions options = base_;
    options.endpoint = endpoint_;
    link_.SetOptions(options);
    return link_.StartClient();
}

}  // namespace engine
