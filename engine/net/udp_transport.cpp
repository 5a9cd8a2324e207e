/*
 * Carries the network manager's payloads over ENet, as server or client, and queues what happens
 * as events for PollEvent. A start call creates the host; Service then takes link events, and
 * HandleEvent passes them to the handlers, which update links_ and events_. Raw datagrams go
 * through AdmitDatagram before ENet parses them, and the packets ENet delivers go through
 * UdpFraming::Decode. A link counts as connected once admitted: at connect on the server, on
 * arrival of the accept on the client. Packets add to their link's queued count until ENet frees
 * them, so a Link must outlive its packets.
 */
#include "engine/net/udp_transport.h"

#include <enet/enet.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "engine/log/log.h"

namespace engine {
namespace {

// Each delivery has its own channel, so a lost reliable packet does not hold up unreliable ones.
// HandleReceive tells the delivery of a packet from the channel it came in on.
constexpr std::uint8_t kReliableChannel = 0;
constexpr std::uint8_t kUnreliableChannel = 1;
constexpr std::size_t kChannelCount = 2;
// Places beyond the limit, so that a refused client hears why instead of timing out.
constexpr std::size_t kSparePeers = 4;
// Senders of malformed datagrams that are remembered, so that each is logged once.
constexpr std::size_t kMaxWarnedSenders = 256;
// Events taken in one service, so that a flood cannot hold up a frame for ever.
constexpr int kMaxEventsPerService = 4096;
constexpr int kServiceOrder = -100;  // before the network manager reads
// Runs at the end of the frame, so that what was queued during it leaves now and does not wait for
// the next Service.
constexpr int kFlushOrder = 1000;

bool EnsureEnet() {
    // Initialised on first use and only once; a failure is remembered too, so later calls return
    // false without another attempt.
    static const bool ready = enet_initialize() == 0;
    return ready;
}

// The transports by their hosts, for the link's datagram check (the link's host has no user data).
std::map<ENetHost*, UdpTransport*>& Owners() {
    // CreateHost adds an entry and Shutdown removes it before the host is destroyed, so an entry
    // never points to a host that is gone.
    static std::map<ENetHost*, UdpTransport*> owners;
    return owners;
}

// ENet calls this for a received datagram before parsing it. Returning 0 lets ENet go on, 1 makes
// it skip the datagram.
int InterceptDatagram(ENetHost* host, ENetEvent*) {
    auto it = Owners().find(host);
    if (it == Owners().end()) return 0;
    const std::span<const std::uint8_t> datagram(host->receivedData, host->receivedDataLength);
    return it->second->AdmitDatagram(datagram, host->receivedAddress.host, host->receivedAddress.port) ? 0
                                                                                                       : 1;
}

// Keeps a link's count of unacknowledged bytes: the link frees a packet once it is delivered
// (reliable) or sent (unreliable), or when the peer is reset.
struct PacketOwner {
    std::size_t* queued;
};

// ENet calls this just before it frees a packet. The user data points into the Link, which must
// still exist then. The length includes the framing header, just as SendPacket counted it, and the
// subtraction stops at zero instead of wrapping.
void OnPacketFreed(ENetPacket* packet) {
    auto* queued = static_cast<std::size_t*>(packet->userData);
    if (queued) *queued -= std::min(*queued, packet->dataLength);
}

// Takes numeric addresses only, as the call used does no name lookup; "localhost" is therefore
// translated by hand. Any other name gives nothing.
std::optional<ENetAddress> ToAddress(const UdpEndpoint& endpoint) {
    ENetAddress address{};
    const std::string host = endpoint.host == "localhost" ? std::string("127.0.0.1") : endpoint.host;
    if (enet_address_set_host_ip(&address, host.c_str()) != 0) return std::nullopt;
    address.port = endpoint.port;
    return address;
}

std::string Describe(std::uint32_t host, std::uint16_t port) {
    ENetAddress address{host, port};
    char text[64] = {};
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0) std::strcpy(text, "?");
    return fmt::format("{}:{}", text, port);
}

}  // namespace

// Splits at the last colon and wants something on both sides. The whole of the port text must be a
// number, so "80x" is refused. It is read into a wider type so that 70000 fails the range check
// and does not wrap to 4464. Port 0 is refused here, although a server may be given it directly in
// its options.
std::optional<UdpEndpoint> UdpEndpoint::Parse(std::string_view text) {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    const std::string_view host = text.substr(0, colon);
    const std::string_view portText = text.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (error != std::errc{} || end != portText.data() + portText.size() || port == 0 || port > 65535)
        return std::nullopt;
    UdpEndpoint endpoint{std::string(host), static_cast<std::uint16_t>(port)};
    // Makes sure that an endpoint that parses can also be used by CreateHost and StartClient.
    if (!ToAddress(endpoint)) return std::nullopt;
    return endpoint;
}

std::string UdpEndpoint::ToString() const { return fmt::format("{}:{}", host, port); }

// Without a runtime no hooks are added, and Service and Flush have to be called by other means.
// The hooks capture this object, so the destructor must remove them.
UdpTransport::UdpTransport(UdpTransportOptions options, Runtime* runtime)
    : options_(std::move(options)), runtime_(runtime) {
    if (runtime_) {
        hooks_.push_back(runtime_->AddFrameHook(
            FramePhase::EarlyUpdate, [this] { Service(); }, kServiceOrder));
        hooks_.push_back(runtime_->AddFrameHook(
            FramePhase::EndOfFrame, [this] { Flush(); }, kFlushOrder));
    }
}

UdpTransport::~UdpTransport() {
    Shutdown();
    if (runtime_) {
        for (const auto id : hooks_) runtime_->RemoveFrameHook(id);
    }
}

void UdpTransport::SetOptions(UdpTransportOptions options) {
    // The limits and time-outs are read throughout a run, so a change is accepted only while there
    // is no host.
    if (host_) {
        Log::Error("The UDP transport's options cannot change while it runs");
        return;
    }
    options_ = std::move(options);
}

// Shared by both start calls. It returns false without a new reason when a host already exists;
// any other failure leaves its reason in startError_.
bool UdpTransport::CreateHost(bool server) {
    if (host_) return false;
    const auto fail = [this](std::string reason) {
        Log::Error("{}", reason);
        startError_ = std::move(reason);
        return false;
    };
    startError_.clear();
    if (!EnsureEnet()) return fail("The UDP link could not be initialised");
    const auto address = ToAddress(options_.endpoint);
    if (!address)
        return fail(fmt::format("'{}' is not an address the UDP transport can use", options_.endpoint.host));
    if (server && options_.maxConnections < 1) return fail("A UDP server needs room for at least one client");
    // A server for 4 clients gets 8 peers. The limit itself is enforced in HandleConnect, where
    // the spare places let a fifth client be told that the host is full.
    const std::size_t peers = server ? static_cast<std::size_t>(options_.maxConnections) + kSparePeers : 1;
    // Cleared first, so that an old error is not taken for the cause of this failure.
    errno = 0;
    // A client passes no address and lets the system choose its local port. The two zeros set no
    // bandwidth limits.
    host_ = enet_host_create(server ? &*address : nullptr, peers, kChannelCount, 0, 0);
    if (!host_) {
        // The link keeps the socket's errno; without one the reason is the link's own.
        const int cause = errno;
        startError_ = cause ? std::generic_category().message(cause) : "the link refused";
        Log::Error("The UDP transport could not {} {}: {}", server ? "listen on" : "open a socket for",
                   options_.endpoint.ToString(), startError_);
        return false;
    }
    // The option limits the payload, while ENet sees the framing header as well.
    host_->maximumPacketSize = options_.maxReliablePayload + UdpFraming::kHeaderSize;
    // At least 4 MiB, or two of the largest packets if that is more: a limit of 3 MiB per payload
    // gives 6 MiB plus 4 bytes.
    host_->maximumWaitingData = std::max<std::size_t>(std::size_t{4} << 20, 2 * host_->maximumPacketSize);
    host_->intercept = &InterceptDatagram;
    // InterceptDatagram finds the transport through this entry; without it datagrams would go to
    // ENet unchecked.
    Owners()[host_] = this;
    isServer_ = server;
    lastCloseCode_ = UdpCloseCode::Lost;
    return true;
}

bool UdpTransport::StartServer() {
    if (!CreateHost(true)) return false;
    // Port() and not the option, which may be 0 when the system chose the port.
    Log::Info("UDP server listening on {}:{} for up to {} clients", options_.endpoint.host, Port(),
              options_.maxConnections);
    return true;
}

bool UdpTransport::StartClient() {
    if (options_.endpoint.port == 0) {
        startError_ = "A UDP client needs the server's port";
        Log::Error("{}", startError_);
        return false;
    }
    if (!CreateHost(false)) return false;
    const auto address = ToAddress(options_.endpoint);
    // The framing version travels as the connection's data value, which the server compares in
    // HandleConnect before it admits anyone.
    ENetPeer* peer = enet_host_connect(host_, &*address, kChannelCount, UdpFraming::kVersion);
    if (!peer) {
        startError_ =
            fmt::format("The UDP transport could not start a connection to {}", options_.endpoint.ToString());
        Log::Error("{}", startError_);
        // Gives up the host again, as CreateHost refuses to start while one exists.
        Shutdown();
        return false;
    }
    // Until the host's accept arrives the shorter connect time-out applies.
    enet_peer_timeout(peer, 0, options_.connectTimeoutMs, options_.connectTimeoutMs);
    // The link starts out not admitted, so Send ignores it until the accept arrives. ENet's peer
    // keeps a plain pointer to it; the object is held by a unique_ptr, so moving that into the map
    // leaves the address unchanged.
    auto link = std::make_unique<Link>();
    link->peer = peer;
    link->id = ServerTransportId();
    peer->data = link.get();
    links_[link->id] = std::move(link);
    return true;
}

void UdpTransport::Shutdown() {
    if (!host_) return;
    enet_host_flush(host_);
    for (auto& [id, link] : links_) {
        // Tells the peer at once, without waiting for an answer. Links that are already closing
        // have asked for their own disconnect before.
        if (link->peer && !link->closing)
            enet_peer_disconnect_now(link->peer, static_cast<std::uint32_t>(UdpCloseCode::Closed));
    }
    Owners().erase(host_);
    // Destroying the host frees the packets it still holds, which reach the links' counters.
    enet_host_destroy(host_);
    host_ = nullptr;
    // Only after the host is destroyed, as OnPacketFreed still writes to the links' counters until
    // then. Events that were not polled are lost here.
    links_.clear();
    events_.clear();
    warnedSenders_.clear();
}

std::size_t UdpTransport::MaxPayloadSize(NetworkDelivery channel) const {
    return channel == NetworkDelivery::Reliable ? options_.maxReliablePayload : kMaxUnreliablePayload;
}

UdpTransport::Link* UdpTransport::Find(std::uint64_t transportId) const {
    auto it = links_.find(transportId);
    return it == links_.end() ? nullptr : it->second.get();
}

void UdpTransport::Push(TransportEventType type, std::uint64_t transportId) {
    events_.push_back(TransportEvent{type, transportId, NetworkDelivery::Reliable, {}});
}

void UdpTransport::Send(std::uint64_t transportId, std::span<const std::uint8_t> payload,
                        NetworkDelivery channel) {
    Link* link = Find(transportId);
    // Payloads for unknown, closing or not yet admitted links are dropped without a word.
    if (!link || !link->admitted || link->closing) return;
    if (payload.size() > MaxPayloadSize(channel)) {
        Log::Warning("The UDP transport dropped a payload of {} bytes, over the channel's limit of {}",
                     payload.size(), MaxPayloadSize(channel));
        return;
    }
    SendPacket(*link, UdpPacketKind::Data, payload, channel);
}

// After a false result the link may no longer exist, because an overflow closes and erases it.
// Callers must not touch the link then.
bool UdpTransport::SendPacket(Link& link, UdpPacketKind kind, std::span<const std::uint8_t> payload,
                              NetworkDelivery channel) {
    const std::size_t size = UdpFraming::kHeaderSize + payload.size();
    // The header counts too: with 900 bytes waiting and a limit of 1000, a payload of 98 just fits
    // and one of 99 closes the link. Only reliable sends are tested, but unreliable ones add to
    // the same count until they are freed.
    if (channel == NetworkDelivery::Reliable && link.queued + size > options_.maxQueuedBytes) {
        ++statistics_.overflowDisconnects;
        Log::Warning("{} did not read what was sent to it ({} bytes wait); it is disconnected",
                     isServer_ ? fmt::format("UDP client {}", link.id) : std::string("The UDP server"),
                     link.queued);
        CloseNow(link, UdpCloseCode::Overflow, TransportEventType::Disconnect);
        return false;
    }
    const bool reliable = channel == NetworkDelivery::Reliable;
    // With no source given, ENet only allocates the bytes. The header and payload are written
    // straight into them, in the layout of UdpFraming::Encode, which saves a copy.
    ENetPacket* packet = enet_packet_create(nullptr, size, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return false;
    packet->data[0] = UdpFraming::kMarker;
    packet->data[1] =
        static_cast<std::uint8_t>((UdpFraming::kVersion << 4) | static_cast<std::uint8_t>(kind));
    // An accept has an empty payload, whose pointer may be null and must not reach memcpy.
    if (!payload.empty()) std::memcpy(packet->data + UdpFraming::kHeaderSize, payload.data(), payload.size());
    // Callback and count are set before the send, so that wherever the packet is freed, also on
    // the failure path below, its size is taken off again.
    packet->userData = &link.queued;
    packet->freeCallback = &OnPacketFreed;
    link.queued += size;
    if (enet_peer_send(link.peer, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0) {
        // A count of zero means that ENet did not take the packet, so it is still ours to free.
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void UdpTransport::CloseNow(Link& link, UdpCloseCode code, std::optional<TransportEventType> reportAs) {
    // Copied because erasing the entry destroys the link that the reference names.
    const std::uint64_t id = link.id;
    if (link.peer) {
        // Cut first, so that nothing arriving later for this peer finds the link. The disconnect
        // frees the peer's packets and writes to link.queued, which is why the erase comes after
        // it.
        link.peer->data = nullptr;
        enet_peer_disconnect_now(link.peer, static_cast<std::uint32_t>(code));
    }
    links_.erase(id);
    if (reportAs) Push(*reportAs, id);
}

// Hands out events oldest first. When there are none, the caller's event is left as it was.
bool UdpTransport::PollEvent(TransportEvent& event) {
    if (events_.empty()) return false;
    event = std::move(events_.front());
    events_.pop_front();
    return true;
}

void UdpTransport::DisconnectRemoteClient(std::uint64_t transportId) {
    if (!isServer_) return;
    Link* link = Find(transportId);
    if (!link || link->closing) return;
    // What is queued for it (a refusal's reason, say) goes out before the close.
    link->closing = true;
    enet_peer_disconnect_later(link->peer, static_cast<std::uint32_t>(UdpCloseCode::Closed));
}

void UdpTransport::DisconnectLocalClient() {
    if (isServer_) return;
    Link* link = Find(ServerTransportId());
    if (!link || link->closing) return;
    // As on the server side, marking the link first keeps HandleDisconnect from reporting a close
    // that was asked for here.
    link->closing = true;
    enet_peer_disconnect_later(link->peer, static_cast<std::uint32_t>(UdpCloseCode::Closed));
}

void UdpTransport::Service() {
    if (!host_) return;
    ENetEvent event;
    // Events beyond the limit stay with ENet and are taken by the next call.
    for (int i = 0; host_ && i < kMaxEventsPerService; ++i) {
        // A time-out of 0 only takes what is there and does not wait.
        const int result = enet_host_service(host_, &event, 0);
        if (result < 0) {
            Log::Error("The UDP link failed");
            Push(TransportEventType::TransportFailure, ServerTransportId());
            return;
        }
        if (result == 0) return;
        HandleEvent(event);
    }
}

void UdpTransport::Flush() {
    if (host_) enet_host_flush(host_);
}

void UdpTransport::HandleEvent(ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            HandleConnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            HandleDisconnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            HandleReceive(event.peer, event.channelID,
                          std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
            // The span given to HandleReceive points into this packet, so it is freed only
            // afterwards; HandleReceive copies the payload it keeps.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void UdpTransport::HandleConnect(ENetPeer* peer, std::uint32_t data) {
    if (!isServer_) {
        // The link is up; the connection counts once the host's accept arrives.
        return;
    }
    // ENet reuses its peers, so an old pointer is cleared. A refused peer keeps null, and the
    // later handlers ignore it.
    peer->data = nullptr;
    const std::string who = Describe(peer->address.host, peer->address.port);
    if (data != UdpFraming::kVersion) {
        ++statistics_.refusedConnections;
        Log::Warning("UDP client {} speaks framing version {}, not {}; it is refused", who, data,
                     UdpFraming::kVersion);
        // Not the immediate form: ENet sends the code reliably and keeps the peer until it is
        // acknowledged. That is what the spare places are for.
        enet_peer_disconnect(peer, static_cast<std::uint32_t>(UdpCloseCode::VersionMismatch));
        return;
    }
    if (AdmittedCount() >= static_cast<std::size_t>(options_.maxConnections)) {
        ++statistics_.refusedConnections;
        Log::Warning("UDP client {} is refused: all {} places are taken", who, options_.maxConnections);
        enet_peer_disconnect(peer, static_cast<std::uint32_t>(UdpCloseCode::Full));
        return;
    }
    // Minimum and maximum are the same, so the time-out does not stretch with the round-trip time;
    // the 0 keeps ENet's default for the retry limit.
    enet_peer_timeout(peer, 0, options_.timeoutMs, options_.timeoutMs);
    auto link = std::make_unique<Link>();
    link->peer = peer;
    // Ids come from a counter and not from ENet's peer slot, so a client that takes over a slot
    // gets a new id.
    link->id = nextLinkId_++;
    link->admitted = true;
    peer->data = link.get();
    Link& added = *link;
    links_[added.id] = std::move(link);
    // The accept is queued before the event is pushed. Whatever the manager sends in answer on the
    // reliable channel therefore arrives after it. If the accept cannot be sent, no connection is
    // reported.
    if (SendPacket(added, UdpPacketKind::Accept, {}, NetworkDelivery::Reliable))
        Push(TransportEventType::Connect, added.id);
}

void UdpTransport::HandleDisconnect(ENetPeer* peer, std::uint32_t data) {
    auto* link = static_cast<Link*>(peer->data);
    peer->data = nullptr;
    if (!link) return;  // refused, or closed by us already
    // Everything needed later is read now, because the erase destroys the link.
    const std::uint64_t id = link->id;
    const bool report = !link->closing;
    const bool wasAdmitted = link->admitted;
    links_.erase(id);
    // ENet gives 0 when no close arrived, which is Lost; the codes sent on purpose start at 1.
    const auto code = static_cast<UdpCloseCode>(data);
    if (!isServer_) {
        lastCloseCode_ = code;
        if (code == UdpCloseCode::Full) Log::Warning("The host refused the connection: it is full");
        if (code == UdpCloseCode::VersionMismatch)
            Log::Warning("The host refused the connection: it speaks another version");
    }
    if (!report) return;
    // A client whose attempt was never answered reports Disconnect, since it had no connection to
    // lose. An admitted client, or any client of a server, reports TimedOut for the same code.
    const bool lost = code == UdpCloseCode::Lost && (isServer_ || wasAdmitted);
    Push(lost ? TransportEventType::TimedOut : TransportEventType::Disconnect, id);
}

void UdpTransport::HandleReceive(ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    auto* link = static_cast<Link*>(peer->data);
    if (!link || link->closing) return;
    std::string error;
    const auto packet = UdpFraming::Decode(bytes, &error);
    // An accept has its place once, on a client that is not yet admitted. A server never expects
    // one.
    const bool wrongKind = packet && packet->kind == UdpPacketKind::Accept && (isServer_ || link->admitted);
    if (!packet || wrongKind) {
        // Every bad packet is counted, but only the first from a link is logged. The link itself
        // stays open.
        ++statistics_.malformedPackets;
        if (!link->warnedMalformed) {
            link->warnedMalformed = true;
            Log::Warning("Dropped a malformed packet from {}: {}{}",
                         isServer_ ? fmt::format("UDP client {}", link->id) : std::string("the UDP server"),
                         wrongKind ? std::string("an accept out of place") : error,
                         "; later ones from it are dropped silently");
        }
        return;
    }
    if (packet->kind == UdpPacketKind::Accept) {
        link->admitted = true;
        // Replaces the connect time-out set by StartClient with the one for a running connection.
        enet_peer_timeout(peer, 0, options_.timeoutMs, options_.timeoutMs);
        Push(TransportEventType::Connect, link->id);
        return;
    }
    if (!link->admitted) return;  // an unreliable packet that overtook the accept
    TransportEvent event;
    event.type = TransportEventType::Data;
    event.transportId = link->id;
    event.channel = channel == kReliableChannel ? NetworkDelivery::Reliable : NetworkDelivery::Unreliable;
    // Copied, because the packet is freed as soon as this method returns while the event waits to
    // be polled.
    event.payload.assign(packet->payload.begin(), packet->payload.end());
    events_.push_back(std::move(event));
}

bool UdpTransport::AdmitDatagram(std::span<const std::uint8_t> datagram, std::uint32_t fromHost,
                                 std::uint16_t fromPort) {
    std::string error;
    // The peer count includes the spare places, as a peer in one of those may still be exchanging
    // its refusal.
    if (UdpFraming::CheckDatagram(datagram, host_ ? host_->peerCount : 0, &error)) return true;
    ++statistics_.malformedDatagrams;
    const auto sender = std::make_pair(fromHost, fromPort);
    // Host and port together make a sender, so another port on the same machine is logged anew.
    // Once 256 are remembered, further senders are counted but not logged.
    if (!warnedSenders_.contains(sender) && warnedSenders_.size() < kMaxWarnedSenders) {
        warnedSenders_.insert(sender);
        Log::Warning(
            "Dropped a malformed datagram of {} bytes from {}: {}; later ones from it are dropped silently",
            datagram.size(), Describe(fromHost, fromPort), error);
    }
    return false;
}

std::uint16_t UdpTransport::Port() const { return host_ ? host_->address.port : 0; }

// ENet's running estimate in milliseconds, or nothing when the id has no link.
std::optional<std::uint32_t> UdpTransport::RoundTripTime(std::uint64_t transportId) const {
    const Link* link = Find(transportId);
    if (!link || !link->peer) return std::nullopt;
    return link->peer->roundTripTime;
}

std::size_t UdpTransport::QueuedBytes(std::uint64_t transportId) const {
    const Link* link = Find(transportId);
    // Zero can mean that nothing is waiting or that the link is unknown.
    return link ? link->queued : 0;
}

std::size_t UdpTransport::AdmittedCount() const {
    return static_cast<std::size_t>(std::count_if(links_.begin(), links_.end(), [](const auto& entry) {
        // A closing link gives up its place at once: of three links with one closing, two count.
        return entry.second->admitted && !entry.second->closing;
    }));
}

std::string_view DescribeCloseCode(UdpCloseCode code) {
    switch (code) {
        case UdpCloseCode::Lost:
            return "nothing answered";
        case UdpCloseCode::Closed:
            return "the host closed the connection";
        case UdpCloseCode::Full:
            return "the host is full";
        case UdpCloseCode::VersionMismatch:
            return "the host speaks another version";
        case UdpCloseCode::Overflow:
            return "the host stopped reading";
    }
    // The code comes from the other side as a plain number, so it may match no enumerator; 9 would
    // end up here.
    return "the host closed the connection with an unknown code";
}

// Binds a socket to port 0, asks which port the system gave it, and releases it again. The port is
// held only until then, so it should be used soon. Any failure gives 0.
std::uint16_t PickFreeUdpPort(const std::string& host) {
    if (!EnsureEnet()) return 0;
    auto address = ToAddress(UdpEndpoint{host, 0});
    if (!address) return 0;
    const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) return 0;
    std::uint16_t port = 0;
    ENetAddress bound{};
    if (enet_socket_bind(socket, &*address) == 0 && enet_socket_get_address(socket, &bound) == 0)
        port = bound.port;
    enet_socket_destroy(socket);
    return port;
}

}  // namespace engine
