// The network manager's links to its peers: the transport, which transport id belongs to which
// client, and the outgoing batch of each peer and channel, sent when full or when flushed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/net/network_message.h"
#include "engine/net/network_transport.h"

namespace engine {

struct NetworkStatistics {
    std::uint64_t messagesSent = 0;
    std::uint64_t messagesReceived = 0;
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    std::uint64_t messagesDropped = 0;  // malformed or not allowed
};

class NetworkLinks {
public:
    struct Peer {
        std::uint64_t clientId = 0;
        std::uint64_t transportId = 0;
        std::vector<std::uint8_t> outbox[2];  // by NetworkDelivery
    };

    explicit NetworkLinks(NetworkStatistics& statistics) : statistics_(statistics) {}

    void SetTransport(std::unique_ptr<NetworkTransport> transport) { transport_ = std::move(transport); }
    NetworkTransport* Transport() const { return transport_.get(); }

    // Adds the link of a peer (replacing one with the same transport id).
    Peer& Add(std::uint64_t transportId, std::uint64_t clientId);
    Peer* ByTransport(std::uint64_t transportId);
    Peer* ByClient(std::uint64_t clientId);
    // The server's link, on a client.
    Peer* Server();
    bool HasClient(std::uint64_t clientId) const { return transports_.contains(clientId); }
    // Forgets the link; with `close`, the transport closes the connection too (what is queued
    // for the peer is sent first).
    void Remove(std::uint64_t clientId, bool close);
    // Forgets every link.
    void Clear();

    // Queues a frame; a frame over the transport's limit is refused with a warning.
    void Enqueue(Peer& peer, NetworkDelivery channel, std::span<const std::uint8_t> frame);
    void Enqueue(Peer& peer, NetworkDelivery channel, const NetworkMessage& message);
    // To every one of `clientIds` that has a link.
    void EnqueueTo(const std::vector<std::uint64_t>& clientIds, NetworkDelivery channel,
                   const NetworkMessage& message);
    void Flush(Peer& peer);
    void FlushAll();

private:
    NetworkStatistics& statistics_;
    std::unique_ptr<NetworkTransport> transport_;
    std::map<std::uint64_t, Peer> peers_;                // by transport id
    std::map<std::uint64_t, std::uint64_t> transports_;  // client id → transport id
};

}  // namespace engine
