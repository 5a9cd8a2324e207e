/*
 * Puts a two-byte header on the transport's packets, reads it back, and checks raw ENet datagrams
 * before ENet parses them. Encode and Decode mirror each other: marker, then version and kind in
 * one byte, then the payload. CheckDatagram works one layer lower, walking the commands of a
 * datagram with the sizes that ShapeOf takes from ENet's own structures. Nothing is kept between
 * calls, and a refusal is reported through the result, with the reason in an optional string.
 */
#include "engine/net/udp_framing.h"

#include <enet/enet.h>

#include <cstddef>

namespace engine {
namespace {

// Callers may pass no string, as both public checks default it to null; the reason is then
// dropped.
void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}

// Reads two bytes in network order, so 0x01 0x02 gives 258. There is no bounds check here: the
// caller must already know that at + 1 lies inside the bytes.
std::uint16_t ReadBig16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// The fixed size of a command and where its data length sits (0: it carries no data).
struct CommandShape {
    // Counts the whole command with its four-byte header, since ENet's command structures begin
    // with that header.
    std::size_t size = 0;
    std::size_t dataLengthAt = 0;
};

// Doubles as the list of accepted commands: a number without a case gives nothing, and
// CheckDatagram then refuses the datagram. Leaving out the second value marks a command that ends
// with its fixed part.
std::optional<CommandShape> ShapeOf(std::uint8_t number) {
    switch (number) {
        case ENET_PROTOCOL_COMMAND_ACKNOWLEDGE:
            return CommandShape{sizeof(ENetProtocolAcknowledge)};
        case ENET_PROTOCOL_COMMAND_CONNECT:
            return CommandShape{sizeof(ENetProtocolConnect)};
        case ENET_PROTOCOL_COMMAND_VERIFY_CONNECT:
            return CommandShape{sizeof(ENetProtocolVerifyConnect)};
        case ENET_PROTOCOL_COMMAND_DISCONNECT:
            return CommandShape{sizeof(ENetProtocolDisconnect)};
        case ENET_PROTOCOL_COMMAND_PING:
            return CommandShape{sizeof(ENetProtocolPing)};
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            return CommandShape{sizeof(ENetProtocolSendReliable),
                                offsetof(ENetProtocolSendReliable, dataLength)};
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            return CommandShape{sizeof(ENetProtocolSendUnreliable),
                                offsetof(ENetProtocolSendUnreliable, dataLength)};
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        // Both fragment commands use the same structure on the wire.
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            return CommandShape{sizeof(ENetProtocolSendFragment),
                                offsetof(ENetProtocolSendFragment, dataLength)};
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            return CommandShape{sizeof(ENetProtocolSendUnsequenced),
                                offsetof(ENetProtocolSendUnsequenced, dataLength)};
        case ENET_PROTOCOL_COMMAND_BANDWIDTH_LIMIT:
            return CommandShape{sizeof(ENetProtocolBandwidthLimit)};
        case ENET_PROTOCOL_COMMAND_THROTTLE_CONFIGURE:
            return CommandShape{sizeof(ENetProtocolThrottleConfigure)};
        default:
            return std::nullopt;
    }
}

}  // namespace

std::vector<std::uint8_t> UdpFraming::Encode(UdpPacketKind kind, std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> packet;
    packet.reserve(kHeaderSize + payload.size());
    packet.push_back(kMarker);
    // Version and kind have four bits each, so neither may exceed 15. With version 1, an accept
    // packet gives 0x11 and a data packet 0x12.
    packet.push_back(static_cast<std::uint8_t>((kVersion << 4) | static_cast<std::uint8_t>(kind)));
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

// The payload in the result is a view into the packet, not a copy, so it is valid only as long as
// the packet's bytes are. The length is tested first because the later checks read bytes 0 and 1.
std::optional<UdpPacketView> UdpFraming::Decode(std::span<const std::uint8_t> packet, std::string* error) {
    if (packet.size() < kHeaderSize) {
        SetError(error, "the packet is shorter than its header");
        return std::nullopt;
    }
    if (packet[0] != kMarker) {
        SetError(error, "the packet does not start with the marker");
        return std::nullopt;
    }
    if ((packet[1] >> 4) != kVersion) {
        SetError(error, "the packet is of another framing version");
        return std::nullopt;
    }
    // The nibble may hold any value from 0 to 15, so the result is not a known kind until the next
    // check has passed.
    const auto kind = static_cast<UdpPacketKind>(packet[1] & 0x0F);
    if (kind != UdpPacketKind::Accept && kind != UdpPacketKind::Data) {
        SetError(error, "the packet is of an unknown kind");
        return std::nullopt;
    }
    if (kind == UdpPacketKind::Accept && packet.size() != kHeaderSize) {
        SetError(error, "an accept packet carries no payload");
        return std::nullopt;
    }
    // For a data packet of just the header this is an empty payload, which is accepted.
    return UdpPacketView{kind, packet.subspan(kHeaderSize)};
}

bool UdpFraming::CheckDatagram(std::span<const std::uint8_t> datagram, std::size_t peerCount,
                               std::string* error) {
    if (datagram.size() < 2) {
        SetError(error, "the datagram is shorter than its header");
        return false;
    }
    // The first two bytes hold flags, session bits and the peer's number together. For example,
    // 0x8001 has the sent-time flag set and names peer 1, so its commands start at byte 4.
    const std::uint16_t peerField = ReadBig16(datagram, 0);
    const std::uint16_t flags = peerField & ENET_PROTOCOL_HEADER_FLAG_MASK;
    const std::uint16_t peerId =
        peerField & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) {
        SetError(error, "the datagram claims a compression this host does not use");
        return false;
    }
    // The maximum id stands for a sender that has no number yet, as in a connection request, so it
    // passes whatever the peer count is.
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID && peerId >= peerCount) {
        SetError(error, "the datagram names a peer this host does not have");
        return false;
    }
    // With the flag set, two bytes of sent time follow the peer field. A datagram of two or three
    // bytes can claim them without having them, hence the next check.
    std::size_t at = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    if (at > datagram.size()) {
        SetError(error, "the datagram is shorter than its header");
        return false;
    }
    std::size_t commands = 0;
    // Each round proves that the header fits, then the fixed part, then the data, and reads only
    // what is already proven. As at never passes the size, the subtractions cannot wrap.
    while (at < datagram.size()) {
        if (datagram.size() - at < sizeof(ENetProtocolCommandHeader)) {
            SetError(error, "the datagram ends inside a command header");
            return false;
        }
        const auto number = static_cast<std::uint8_t>(datagram[at] & ENET_PROTOCOL_COMMAND_MASK);
        const auto shape = ShapeOf(number);
        if (!shape) {
            SetError(error, "the datagram holds a command of an unknown kind");
            return false;
        }
        if (datagram.size() - at < shape->size) {
            SetError(error, "the datagram ends inside a command");
            return false;
        }
        std::size_t length = shape->size;
        // The length field lies in the fixed part, which was just found to fit. A reliable send
        // has a fixed part of 6 bytes, so with 10 bytes of data it takes 16.
        if (shape->dataLengthAt != 0) length += ReadBig16(datagram, at + shape->dataLengthAt);
        if (datagram.size() - at < length) {
            SetError(error, "a command's data runs past the end of the datagram");
            return false;
        }
        // Every shape has a size above zero, so the walk moves on each round and ends.
        at += length;
        // Exactly the maximum still passes; one command more is refused.
        if (++commands > ENET_PROTOCOL_MAXIMUM_PACKET_COMMANDS) {
            SetError(error, "the datagram holds more commands than a datagram may");
            return false;
        }
    }
    if (commands == 0) {
        SetError(error, "the datagram holds no command");
        return false;
    }
    return true;
}

}  // namespace engine
