// The bytes the UDP transport puts on the wire around the network manager's payloads, and the
// checks that every received datagram and packet pass before anything trusts them. Both decoders
// take arbitrary bytes: they never read outside the input and never allocate from a count in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// What a packet of ours carries.
enum class UdpPacketKind : std::uint8_t {
    Accept = 1,  // server -> client: admitted at the transport; data may follow
    Data = 2,    // a payload for the network manager
};

// Why a connection was closed, sent as the close code of the link.
enum class UdpCloseCode : std::uint32_t {
    Lost = 0,  // no close arrived: the link timed out, or the attempt never got an answer
    Closed = 1,
    Full = 2,             // the host has no free connection
    VersionMismatch = 3,  // the peer speaks another version of this framing
    Overflow = 4,         // the peer did not read what was sent to it
};

struct UdpPacketView {
    UdpPacketKind kind = UdpPacketKind::Data;
    std::span<const std::uint8_t> payload;
};

class UdpFraming {
public:
    static constexpr std::uint8_t kMarker = 0x56;
    static constexpr std::uint8_t kVersion = 1;
    static constexpr std::size_t kHeaderSize = 2;

    // marker, then version (high nibble) and kind (low nibble), then the payload.
    static std::vector<std::uint8_t> Encode(UdpPacketKind kind, std::span<const std::uint8_t> payload);
    // The packet's kind and payload; nothing (with the reason) for anything else.
    static std::optional<UdpPacketView> Decode(std::span<const std::uint8_t> packet,
                                               std::string* error = nullptr);

    // Whether a raw datagram is a well-formed link-layer datagram for a host of `peerCount`
    // peers: a header, then whole commands of known kinds whose data lies inside the datagram.
    static bool CheckDatagram(std::span<const std::uint8_t> datagram, std::size_t peerCount,
                              std::string* error = nullptr);
};

}  // namespace engine
