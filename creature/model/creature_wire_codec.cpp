/*
 * Packs rotations, colours and GUIDs into fixed-size integers and unpacks them again. The
 * Serialize functions serve both directions: a writer encodes into a local integer, the serializer
 * transfers it, and a reader decodes it back into the caller's field. Rotations and colours lose
 * precision on the way, while a canonical GUID comes back exactly. No state is kept between calls,
 * so both ends must make matching calls in the same order.
 */
#include "creature/model/creature_wire_codec.h"

#include <array>
#include <cmath>

#include "engine/guid/guid.h"

namespace vexmold {

std::uint32_t CreatureWireCodec::EncodeComponent(float component) {
    // In double throughout: a t rounded to single precision first now and then lands a step off.
    const double shifted = static_cast<double>(component) + static_cast<double>(kHalfSqrt2);
    double t = shifted / static_cast<double>(kSqrt2);
    if (t < 0.0) t = 0.0;
    if (t > 1.0) t = 1.0;
    // A NaN passes both clamps because its comparisons are false, and converting it to an integer
    // would be undefined.
    if (std::isnan(t)) t = 0.0;
    return static_cast<std::uint32_t>(std::nearbyint(t * kComponentMax)) & 0x3FFu;
}

float CreatureWireCodec::DecodeComponent(std::uint32_t value) {
    // Zero encodes to 512, since 511.5 rounds to even, and decodes to about 0.0007, so an identity
    // does not come back exactly.
    return static_cast<float>(value & 0x3FFu) / static_cast<float>(kComponentMax) * kSqrt2 - kHalfSqrt2;
}

std::uint32_t CreatureWireCodec::EncodeRotation(const engine::Quat& rotation) {
    std::array<float, 4> c = {rotation.x, rotation.y, rotation.z, rotation.w};
    const float norm = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3]);
    // Written as a negated comparison so that a NaN norm also takes this branch, before anything
    // is divided by it.
    if (!(norm >= 1e-6f) || !std::isfinite(norm)) {
        c = {0.0f, 0.0f, 0.0f, 1.0f};
    } else {
        for (float& v : c) v /= norm;
    }
    std::uint32_t largest = 0;
    for (std::uint32_t i = 1; i < 4; ++i) {
        // The strict comparison keeps the lowest index when magnitudes are equal.
        if (std::abs(c[i]) > std::abs(c[largest])) largest = i;
    }
    // A quaternion and its negative are the same rotation, so flipping all signs saves sending the
    // sign of the omitted component.
    const float sign = c[largest] < 0.0f ? -1.0f : 1.0f;
    std::uint32_t packed = largest << 30;
    // The three components land at bits 20, 10 and 0 in x, y, z, w order with the largest left
    // out. Decoding relies on this order.
    int shift = 20;
    for (std::uint32_t i = 0; i < 4; ++i) {
        if (i == largest) continue;
        packed |= EncodeComponent(c[i] * sign) << shift;
        shift -= 10;
    }
    return packed;
}

engine::Quat CreatureWireCodec::DecodeRotation(std::uint32_t packed) {
    const std::uint32_t largest = packed >> 30;
    const float a = DecodeComponent(packed >> 20);
    const float b = DecodeComponent(packed >> 10);
    const float c = DecodeComponent(packed);
    // The clamp covers words that no unit quaternion gives: three components near 0.707 have
    // squares adding up to 1.5, which would put -0.5 under the root.
    const float big = std::sqrt(std::max(0.0f, 1.0f - (a * a + b * b + c * c)));
    std::array<float, 4> q{};
    const float others[3] = {a, b, c};
    int next = 0;
    for (std::uint32_t i = 0; i < 4; ++i) q[i] = i == largest ? big : others[next++];
    return engine::QuatXYZW(q[0], q[1], q[2], q[3]);
}

std::uint8_t CreatureWireCodec::ColourChannel(float channel) {
    if (!(channel > 0.0f)) return 0;  // NaN too
    if (channel > 1.0f) channel = 1.0f;
    const float scaled = channel * 255.0f;
    return static_cast<std::uint8_t>(std::nearbyint(scaled));
}

bool CreatureWireCodec::TryGetGuidHalves(std::string_view text, std::uint64_t& low, std::uint64_t& high) {
    low = 0;
    high = 0;
    // Parsing then comparing the canonical text with the input comes down to this stricter parse.
    const auto guid = engine::Guid::ParseCanonical(text);
    if (!guid) return false;
    const auto& bytes = guid->Bytes();
    // Goes from the last byte to the first so that byte 0 of each half ends up in its lowest bits,
    // as GuidFromHalves expects.
    for (int i = 7; i >= 0; --i) {
        low = (low << 8) | bytes[static_cast<std::size_t>(i)];
        high = (high << 8) | bytes[static_cast<std::size_t>(i + 8)];
    }
    return true;
}

std::string CreatureWireCodec::GuidFromHalves(std::uint64_t low, std::uint64_t high) {
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(low >> (8 * i));
        bytes[i + 8] = static_cast<std::uint8_t>(high >> (8 * i));
    }
    return engine::Guid(bytes).ToString();
}

void CreatureWireCodec::SerializeRotation(engine::BufferSerializer& serializer, engine::Quat& rotation) {
    std::uint32_t packed = serializer.IsWriter() ? EncodeRotation(rotation) : 0;
    serializer.SerializeValue(packed);
    if (serializer.IsReader()) rotation = DecodeRotation(packed);
}

void CreatureWireCodec::SerializeColour(engine::BufferSerializer& serializer, engine::Color& colour) {
    std::uint32_t packed = 0;
    if (serializer.IsWriter()) {
        // R + G*2^8 + B*2^16 + A*2^24 byte-swapped: A lands in the first byte on the wire.
        packed = static_cast<std::uint32_t>(ColourChannel(colour.a)) |
                 static_cast<std::uint32_t>(ColourChannel(colour.b)) << 8 |
                 static_cast<std::uint32_t>(ColourChannel(colour.g)) << 16 |
                 static_cast<std::uint32_t>(ColourChannel(colour.r)) << 24;
    }
    serializer.SerializeValue(packed);
    if (serializer.IsReader()) {
        colour.a = static_cast<float>(packed & 0xFF) / 255.0f;
        colour.b = static_cast<float>((packed >> 8) & 0xFF) / 255.0f;
        colour.g = static_cast<float>((packed >> 16) & 0xFF) / 255.0f;
        colour.r = static_cast<float>((packed >> 24) & 0xFF) / 255.0f;
    }
}

// The flag itself is not transferred here; the reader must already know which form the writer
// chose.
void CreatureWireCodec::SerializeGuidOrString(engine::BufferSerializer& serializer, bool canonical,
                                              std::string& text) {
    if (!canonical) {
        serializer.SerializeValue(text);
        return;
    }
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    if (serializer.IsWriter() && !TryGetGuidHalves(text, low, high)) {
        engine::BufferSerializer::Fail("GUID '" + text + "' is not canonical and cannot be sent in 16 bytes");
    }
    serializer.SerializeValue(low);
    serializer.SerializeValue(high);
    if (serializer.IsReader()) text = GuidFromHalves(low, high);
}

}  // namespace vexmold
