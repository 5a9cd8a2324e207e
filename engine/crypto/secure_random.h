// Bytes from the operating system's cryptographically secure generator (through OpenSSL).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Fills `bytes`; throws CryptoError when the generator fails.
void SecureRandomBytes(std::span<std::uint8_t> bytes);
std::vector<std::uint8_t> SecureRandomBytes(std::size_t count);

}  // namespace engine
