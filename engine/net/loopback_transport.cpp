/*
 * Passes events straight between endpoints held in memory, with no sockets involved. A started
 * transport owns its endpoint through self_, while the network and the peers hold weak pointers,
 * so the endpoint goes away when its transport shuts down. Send and the disconnect calls push into
 * the other side's inbox, and PollEvent takes from the transport's own. Connecting takes two
 * steps: StartClient queues a Connect at the server, and the server's poll of that event queues
 * the client's Connect. Nothing here locks, so transports that share a network must not run at the
 * same time on different threads.
 */
#include "engine/net/loopback_transport.h"

#include <utility>

#include "engine/log/log.h"

namespace engine {

struct LoopbackNetwork::Endpoint {
    std::deque<TransportEvent> inbox;
    bool isServer = false;
    // Server side: the clients by the ids this server gave them.
    std::map<std::uint64_t, std::weak_ptr<Endpoint>> clients;
    // Starts at 1 because 0 is ServerTransportId(). It only counts up, so a client that left never
    // shares its id with a later one on the same endpoint.
    std::uint64_t nextClientId = 1;
    // Client side: the server and the id it knows this client by.
    std::weak_ptr<Endpoint> server;
    std::uint64_t idAtServer = 0;

    void Push(TransportEventType type, std::uint64_t from,
              NetworkDelivery channel = NetworkDelivery::Reliable, std::vector<std::uint8_t> payload = {}) {
        inbox.push_back(TransportEvent{type, from, channel, std::move(payload)});
    }
};

bool LoopbackNetwork::HasServer(const std::string& address) const {
    auto it = servers_.find(address);
    // An entry whose endpoint is gone counts as a free address, and StartServer may then overwrite
    // it.
    return it != servers_.end() && !it->second.expired();
}

LoopbackTransport::LoopbackTransport(std::shared_ptr<LoopbackNetwork> network, LoopbackOptions options)
    : network_(std::move(network)), options_(std::move(options)) {}

LoopbackTransport::~LoopbackTransport() { Shutdown(); }

bool LoopbackTransport::StartServer() {
    if (self_) return false;
    // Checked before self_ is set, so a refused start leaves the transport stopped and it can be
    // started again later.
    if (network_->HasServer(options_.address)) {
        Log::Error("A loopback server already listens at '{}'", options_.address);
        return false;
    }
    self_ = std::make_shared<Endpoint>();
    self_->isServer = true;
    network_->servers_[options_.address] = self_;
    return true;
}

bool LoopbackTransport::StartClient() {
    if (self_) return false;
    self_ = std::make_shared<Endpoint>();
    auto it = network_->servers_.find(options_.address);
    std::shared_ptr<Endpoint> server = it == network_->servers_.end() ? nullptr : it->second.lock();
    if (!server) {
        // The failure arrives as an event in the client's own inbox. self_ stays set, so
        // StartClient returns false until Shutdown has run.
        self_->Push(TransportEventType::Disconnect, ServerTransportId());
        return true;
    }
    const std::uint64_t id = server->nextClientId++;
    server->clients[id] = self_;
    self_->server = server;
    self_->idAtServer = id;
    // The link already exists at this point, so data the client sends before its own Connect
    // arrives is queued behind this event, and the server still sees the Connect first.
    server->Push(TransportEventType::Connect, id);
    return true;
}

void LoopbackTransport::Shutdown() {
    if (!self_) return;
    if (self_->isServer) {
        // The clients keep their endpoints and can still poll what is queued there. Resetting
        // their server link turns their later sends into no-ops.
        for (auto& [id, weak] : self_->clients) {
            if (auto client = weak.lock()) {
                client->Push(TransportEventType::Disconnect, ServerTransportId());
                client->server.reset();
            }
        }
        self_->clients.clear();
        auto it = network_->servers_.find(options_.address);
        // Erases the entry only if it still points at this endpoint. The comparison needs self_
        // alive, so the reset comes last.
        if (it != network_->servers_.end() && it->second.lock() == self_) network_->servers_.erase(it);
    } else {
        Unlink(ServerTransportId(), TransportEventType::Disconnect, false);
    }
    // Events not polled yet are discarded with the endpoint.
    self_.reset();
}

std::size_t LoopbackTransport::MaxPayloadSize(NetworkDelivery channel) const {
    return channel == NetworkDelivery::Reliable ? options_.maxReliablePayload : options_.maxUnreliablePayload;
}

void LoopbackTransport::Send(std::uint64_t transportId, std::span<const std::uint8_t> payload,
                             NetworkDelivery channel) {
    if (!self_) return;
    // The limit is inclusive and is the sender's own: with the default options an unreliable
    // payload of 1200 bytes passes and one of 1201 is dropped.
    if (payload.size() > MaxPayloadSize(channel)) {
        Log::Warning("Loopback transport dropped a payload of {} bytes, over the channel's limit of {}",
                     payload.size(), MaxPayloadSize(channel));
        return;
    }
    // Copied because the queued event outlives the caller's buffer.
    std::vector<std::uint8_t> bytes(payload.begin(), payload.end());
    if (self_->isServer) {
        auto it = self_->clients.find(transportId);
        if (it == self_->clients.end()) return;
        if (auto client = it->second.lock())
            client->Push(TransportEventType::Data, ServerTransportId(), channel, std::move(bytes));
        return;
    }
    if (transportId != ServerTransportId()) return;
    // The server gets the id it assigned as the sender: the second client to connect shows up as
    // 2.
    if (auto server = self_->server.lock())
        server->Push(TransportEventType::Data, self_->idAtServer, channel, std::move(bytes));
}

bool LoopbackTransport::PollEvent(TransportEvent& event) {
    // A loop, so that a Connect from a client that is already gone is skipped and the next event
    // is tried in the same call.
    while (self_ && !self_->inbox.empty()) {
        event = std::move(self_->inbox.front());
        self_->inbox.pop_front();
        if (self_->isServer && event.type == TransportEventType::Connect) {
            // The server took the request: the client's side of the connection comes up now.
            auto it = self_->clients.find(event.transportId);
            auto client = it == self_->clients.end() ? nullptr : it->second.lock();
            if (!client) continue;  // it left before it was seen
            client->Push(TransportEventType::Connect, ServerTransportId());
        }
        return true;
    }
    return false;
}

// Cuts one link from either end. The peer gets peerSees in its inbox, and this side gets the same
// event only when localSees is set. An unknown id does nothing, and events queued earlier stay
// readable on both sides.
void LoopbackTransport::Unlink(std::uint64_t transportId, TransportEventType peerSees, bool localSees) {
    if (!self_) return;
    if (self_->isServer) {
        auto it = self_->clients.find(transportId);
        if (it == self_->clients.end()) return;
        if (auto client = it->second.lock()) {
            client->Push(peerSees, ServerTransportId());
            client->server.reset();
        }
        self_->clients.erase(it);
        if (localSees) self_->Push(peerSees, transportId);
        return;
    }
    if (transportId != ServerTransportId()) return;
    if (auto server = self_->server.lock()) {
        server->clients.erase(self_->idAtServer);
        server->Push(peerSees, self_->idAtServer);
    }
    self_->server.reset();
    if (localSees) self_->Push(peerSees, ServerTransportId());
}

void LoopbackTransport::DisconnectRemoteClient(std::uint64_t transportId) {
    // The role check matters: on a client, id 0 would otherwise reach Unlink's client branch and
    // cut the link to the server.
    if (self_ && self_->isServer) Unlink(transportId, TransportEventType::Disconnect, false);
}

void LoopbackTransport::DisconnectLocalClient() {
    if (self_ && !self_->isServer) Unlink(ServerTransportId(), TransportEventType::Disconnect, false);
}

void LoopbackTransport::DropConnection(std::uint64_t transportId) {
    Unlink(transportId, TransportEventType::TimedOut, true);
}

void LoopbackTransport::InjectFailure() {
    // Joins the back of the inbox, so events that are already waiting are polled before it.
    if (self_) self_->Push(TransportEventType::TransportFailure, ServerTransportId());
}

std::size_t LoopbackTransport::QueuedEventCount() const { return self_ ? self_->inbox.size() : 0; }

}  // namespace engine
