// A 128-bit identity. The canonical text is 32 lower-case hexadecimal digits in groups 8-4-4-4-12
// joined by hyphens; the 16-byte form holds the first group as a little-endian 32-bit number, the
// second and third as little-endian 16-bit numbers and the last 8 bytes in text order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Guid {
public:
    Guid() = default;
    explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A random (version 4) GUID from the secure generator; throws CryptoError when it fails.
    static Guid NewGuid();
    // Accepts 32 digits, optionally hyphenated 8-4-4-4-12 and optionally inside {} or (), in
    // either case, with surrounding white space.
    static std::optional<Guid> Parse(std::string_view text);
    // Accepts only the canonical text itself: lower case, 8-4-4-4-12, nothing around it.
    static std::optional<Guid> ParseCanonical(std::string_view text);

    const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }
    std::string ToString() const;

    bool operator==(const Guid&) const = default;

private:
    static std::optional<Guid> FromDigits(const std::array<char, 32>& digits);

    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace engine
