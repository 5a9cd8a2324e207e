// The packed field forms of the creature wire format: rotations in 32 bits (smallest three),
// colours in 4 bytes, GUIDs in 16 bytes when they are canonical.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/net/buffer_serializer.h"

namespace vexmold {

class CreatureWireCodec {
public:
    CreatureWireCodec() = delete;

    // The nearest single-precision values to 1/sqrt(2) and sqrt(2); 1023 is the largest 10-bit value.
    static constexpr float kHalfSqrt2 = 0.70710677f;
    static constexpr float kSqrt2 = 1.4142135f;
    static constexpr std::uint32_t kComponentMax = 1023;

    // Index of the largest component (bits 30-31) and the other three, sign-flipped so the
    // largest is positive, in 10 bits each. A zero or non-finite quaternion is sent as the identity.
    static std::uint32_t EncodeRotation(const engine::Quat& rotation);
    // Not normalised again.
    static engine::Quat DecodeRotation(std::uint32_t packed);
    // t = (c + kHalfSqrt2) / kSqrt2 clamped to 0..1, times 1023, rounded half to even, all in double.
    static std::uint32_t EncodeComponent(float component);
    static float DecodeComponent(std::uint32_t value);

    // Each channel clamped to 0..1 (NaN as 0), times 255 in single precision, rounded half to even.
    static std::uint8_t ColourChannel(float channel);

    // True when the text is exactly a canonical GUID (lower case, 8-4-4-4-12), with its 16-byte
    // form as two little-endian halves.
    static bool TryGetGuidHalves(std::string_view text, std::uint64_t& low, std::uint64_t& high);
    static std::string GuidFromHalves(std::uint64_t low, std::uint64_t high);

    static void SerializeRotation(engine::BufferSerializer& serializer, engine::Quat& rotation);
    // Bytes A, B, G, R on the wire.
    static void SerializeColour(engine::BufferSerializer& serializer, engine::Color& colour);
    // Two uint64 halves when `canonical`, else the text.
    static void SerializeGuidOrString(engine::BufferSerializer& serializer, bool canonical, std::string& text);
};

}  // namespace vexmold
