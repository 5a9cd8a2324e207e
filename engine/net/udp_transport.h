// A transport between processes over UDP, on ENet: a reliable-ordered channel and an unreliable
// one, connect, close and time-out events, round-trip times. The host admits at most
// `maxConnections` clients (the session's player limit) and refuses the rest with a close code;
// a client hears of its connection only once the host admitted it. Each peer's unacknowledged
// outgoing data is bounded: a peer that stops reading is disconnected. Every received datagram
// and packet is checked first; a malformed one is dropped and logged once per sender.
//
// Nothing here blocks and nothing runs on a thread: with a runtime the link is serviced at the
// start of each frame (before the network manager reads) and flushed at its end; without one
// the owner calls Service() and Flush().
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/net/network_transport.h"
#include "engine/net/udp_framing.h"
#include "engine/runtime/runtime.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace engine {

// A numeric IPv4 address (or "localhost") and a port.
struct UdpEndpoint {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;

    // "host:port"; nothing for a text that is not one (a port must be 1..65535).
    static std::optional<UdpEndpoint> Parse(std::string_view text);
    std::string ToString() const;
};

struct UdpTransportOptions {
    // Server: the address and port to listen on (port 0: any free port). Client: the server's.
    UdpEndpoint endpoint;
    // Server: the most clients admitted at once.
    int maxConnections = 16;
    std::size_t maxReliablePayload = std::size_t{1} << 20;
    // Unacknowledged outgoing bytes a peer may have before it is disconnected.
    std::size_t maxQueuedBytes = std::size_t{8} << 20;
    // A link that hears nothing for this long is lost (milliseconds).
    std::uint32_t timeoutMs = 10000;
    // Client: an attempt the host has not answered for this long fails (milliseconds). The link
    // sends its request at 0, 0.5 and 1.5 s and checks again at 3.5 s, where the attempt ends:
    // three tries reach a listening host unless the network drops most of what it carries, and
    // a player who typed a wrong address hears so within seconds, not after the link's time-out.
    std::uint32_t connectTimeoutMs = 3000;
};

struct UdpTransportStatistics {
    std::uint64_t malformedDatagrams = 0;
    std::uint64_t malformedPackets = 0;
    std::uint64_t refusedConnections = 0;
    std::uint64_t overflowDisconnects = 0;
};

class UdpTransport final : public NetworkTransport {
public:
    // The largest unreliable payload: what fits one datagram of the link's usual size.
    static constexpr std::size_t kMaxUnreliablePayload = 1100;

    explicit UdpTransport(UdpTransportOptions options = {}, Runtime* runtime = nullptr);
    ~UdpTransport() override;
    UdpTransport(const UdpTransport&) = delete;
    UdpTransport& operator=(const UdpTransport&) = delete;

    // Only while not started.
    void SetOptions(UdpTransportOptions options);
    const UdpTransportOptions& Options() const { return options_; }

    bool StartServer() override;
    // False for an unusable address; an attempt nobody answers ends in a Disconnect event.
    bool StartClient() override;
    void Shutdown() override;
    void Send(std::uint64_t transportId, std::span<const std::uint8_t> payload,
              NetworkDelivery channel) override;
    bool PollEvent(TransportEvent& event) override;
    void DisconnectRemoteClient(std::uint64_t transportId) override;
    void DisconnectLocalClient() override;
    std::uint64_t ServerTransportId() const override { return 0; }
    std::size_t MaxPayloadSize(NetworkDelivery channel) const override;

    // Takes in what arrived and sends what is due; never waits.
    void Service();
    // Sends everything queued now.
    void Flush();

    bool IsRunning() const { return host_ != nullptr; }
    // Server: the port it listens on (0 when not running).
    std::uint16_t Port() const;
    // The link's mean round-trip time in milliseconds; nothing for an unknown link.
    std::optional<std::uint32_t> RoundTripTime(std::uint64_t transportId) const;
    // Unacknowledged outgoing bytes of a link.
    std::size_t QueuedBytes(std::uint64_t transportId) const;
    // Client: the close code of its last link (Lost while none arrived).
    UdpCloseCode LastCloseCode() const { return lastCloseCode_; }
    // Why the last start failed (the system's reason where there is one, as "Address already in
    // use"); empty after a good start.
    const std::string& StartError() const { return startError_; }
    // Server: the clients that hold a place now (ones being closed do not).
    std::size_t AdmittedCount() const;
    const UdpTransportStatistics& Statistics() const { return statistics_; }

    // Drops a datagram that fails the check; called by the link before it reads one.
    bool AdmitDatagram(std::span<const std::uint8_t> datagram, std::uint32_t fromHost,
                       std::uint16_t fromPort);

private:
    struct Link {
        _ENetPeer* peer = nullptr;
        std::uint64_t id = 0;
        std::size_t queued = 0;
        bool admitted = false;  // server: took a place; client: the host's accept arrived
        bool closing = false;   // we closed it: its close is not reported
        bool warnedMalformed = false;
    };

    bool CreateHost(bool server);
    void HandleEvent(_ENetEvent& event);
    void HandleConnect(_ENetPeer* peer, std::uint32_t data);
    void HandleDisconnect(_ENetPeer* peer, std::uint32_t data);
    void HandleReceive(_ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes);
    bool SendPacket(Link& link, UdpPacketKind kind, std::span<const std::uint8_t> payload,
                    NetworkDelivery channel);
    // Closes a link at once; `reportAs` goes to the local queue unless nothing.
    void CloseNow(Link& link, UdpCloseCode code, std::optional<TransportEventType> reportAs);
    Link* Find(std::uint64_t transportId) const;
    void Push(TransportEventType type, std::uint64_t transportId);

    UdpTransportOptions options_;
    Runtime* runtime_ = nullptr;
    std::vector<Runtime::HookId> hooks_;
    _ENetHost* host_ = nullptr;
    bool isServer_ = false;
    std::map<std::uint64_t, std::unique_ptr<Link>> links_;
    std::uint64_t nextLinkId_ = 1;
    std::deque<TransportEvent> events_;
    std::set<std::pair<std::uint32_t, std::uint16_t>> warnedSenders_;
    UdpCloseCode lastCloseCode_ = UdpCloseCode::Lost;
    std::string startError_;
    UdpTransportStatistics statistics_;
};

// Why a client's link closed, in words for a player ("the host is full").
std::string_view DescribeCloseCode(UdpCloseCode code);

// A UDP port that is free on the address now (0 when none could be found). Another program may
// take it before it is bound, so it suits tests and local stand-ins.
std::uint16_t PickFreeUdpPort(const std::string& host = "127.0.0.1");

}  // namespace engine
