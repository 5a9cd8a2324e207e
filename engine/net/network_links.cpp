/*
 * Joins small frames into one payload per peer and channel, and keeps the lookup between client
 * ids and transport ids. A frame enters through Enqueue, waits in the peer's outbox and goes to
 * the transport when the next frame would not fit, or on Flush, FlushAll or a closing Remove. The
 * peers themselves live in peers_, keyed by transport id, so a search by client goes through
 * transports_ first. The message count rises when a frame is queued, the byte count when its batch
 * is handed to the transport.
 */
#include "engine/net/network_links.h"

#include "engine/log/log.h"

namespace engine {

namespace {

// Flush turns a slot back into its channel with the same mapping, so the two must agree.
std::size_t Slot(NetworkDelivery channel) { return channel == NetworkDelivery::Reliable ? 1 : 0; }

}  // namespace

NetworkLinks::Peer& NetworkLinks::Add(std::uint64_t transportId, std::uint64_t clientId) {
    Peer& peer = peers_[transportId];
    // The fresh value also empties both outboxes, so frames queued under this transport id for an
    // earlier link do not reach the new one.
    peer = Peer{clientId, transportId, {}};
    transports_[clientId] = transportId;
    return peer;
}

NetworkLinks::Peer* NetworkLinks::ByTransport(std::uint64_t transportId) {
    auto it = peers_.find(transportId);
    return it == peers_.end() ? nullptr : &it->second;
}

NetworkLinks::Peer* NetworkLinks::ByClient(std::uint64_t clientId) {
    auto it = transports_.find(clientId);
    return it == transports_.end() ? nullptr : ByTransport(it->second);
}

NetworkLinks::Peer* NetworkLinks::Server() {
    return transport_ ? ByTransport(transport_->ServerTransportId()) : nullptr;
}

void NetworkLinks::Remove(std::uint64_t clientId, bool close) {
    auto it = transports_.find(clientId);
    if (it == transports_.end()) return;
    const std::uint64_t transportId = it->second;
    transports_.erase(it);
    if (close) {
        // The order matters: Flush needs the peer's outbox and a connection that is still open, so
        // the disconnect and the erase come after it.
        if (Peer* peer = ByTransport(transportId)) Flush(*peer);
        transport_->DisconnectRemoteClient(transportId);
    }
    peers_.erase(transportId);
}

void NetworkLinks::Clear() {
    peers_.clear();
    transports_.clear();
}

void NetworkLinks::Enqueue(Peer& peer, NetworkDelivery channel, std::span<const std::uint8_t> frame) {
    auto& box = peer.outbox[Slot(channel)];
    const std::size_t limit = transport_->MaxPayloadSize(channel);
    if (frame.size() > limit) {
        Log::Warning("A message of {} bytes is over the transport's limit of {} and was not sent",
                     frame.size(), limit);
        return;
    }
    // With a limit of 64, a box of 60 bytes and a frame of 10 would make 70, so the 60 leave now
    // and the frame starts the next batch. Frames are never split, and one that passed the check
    // above fits an empty box.
    if (box.size() + frame.size() > limit) {
        transport_->Send(peer.transportId, box, channel);
        statistics_.bytesSent += box.size();
        box.clear();
    }
    box.insert(box.end(), frame.begin(), frame.end());
    ++statistics_.messagesSent;
}

void NetworkLinks::Enqueue(Peer& peer, NetworkDelivery channel, const NetworkMessage& message) {
    const auto frame = EncodeFrame(message);
    Enqueue(peer, channel, frame);
}

void NetworkLinks::EnqueueTo(const std::vector<std::uint64_t>& clientIds, NetworkDelivery channel,
                             const NetworkMessage& message) {
    if (clientIds.empty()) return;
    // Encoded once; the same bytes are then appended to the outbox of each client that has a link.
    const auto frame = EncodeFrame(message);
    for (const std::uint64_t id : clientIds) {
        if (Peer* peer = ByClient(id)) Enqueue(*peer, channel, frame);
    }
}

void NetworkLinks::Flush(Peer& peer) {
    for (std::size_t slot = 0; slot < 2; ++slot) {
        auto& box = peer.outbox[slot];
        if (box.empty()) continue;
        transport_->Send(peer.transportId, box,
                         slot == 1 ? NetworkDelivery::Reliable : NetworkDelivery::Unreliable);
        statistics_.bytesSent += box.size();
        box.clear();
    }
}

void NetworkLinks::FlushAll() {
    if (!transport_) return;
    for (auto& [id, peer] : peers_) Flush(peer);
}

}  // namespace engine
