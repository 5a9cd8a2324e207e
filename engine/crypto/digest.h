// Hashes and key derivation from OpenSSL: SHA-256 and PBKDF2 with HMAC-SHA1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::span<const std::uint8_t> bytes);
Sha256Digest Sha256(std::string_view text);

// `length` bytes of key from the passphrase's bytes (RFC 2898); throws CryptoError on failure.
std::vector<std::uint8_t> Pbkdf2HmacSha1(std::string_view passphrase, std::span<const std::uint8_t> salt,
                                         int iterations, std::size_t length);

}  // namespace engine
