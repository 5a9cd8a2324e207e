#include "engine/crypto/secure_random.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "engine/crypto/crypto_error.h"

namespace engine {

void SecureRandomBytes(std::span<std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const std::size_t chunk = std::min<std::size_t>(bytes.size(), INT_MAX);
        if (RAND_bytes(bytes.data(), static_cast<int>(chunk)) != 1)
            throw CryptoError("the secure random generator failed");
        bytes = bytes.subspan(chunk);
    }
}

std::vector<std::uint8_t> SecureRandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    SecureRandomBytes(std::span(bytes));
    return bytes;
}

}  // namespace engine
