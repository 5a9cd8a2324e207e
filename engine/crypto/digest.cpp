/*
 * Wraps OpenSSL's one-shot SHA-256 and PBKDF2 calls, returning results by value and turning each
 * reported failure into a CryptoError.
 */
#include "engine/crypto/digest.h"

#include <openssl/evp.h>

#include <climits>

#include "engine/crypto/crypto_error.h"

namespace engine {

Sha256Digest Sha256(std::span<const std::uint8_t> bytes) {
    Sha256Digest digest{};
    unsigned int size = 0;
    // The size is checked too, so a digest that did not fill the array is never returned.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
        size != digest.size()) {
        throw CryptoError("SHA-256 failed");
    }
    return digest;
}

Sha256Digest Sha256(std::string_view text) {
    // Hashes the characters alone, without a terminator; empty text is valid input.
    return Sha256(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> Pbkdf2HmacSha1(std::string_view passphrase, std::span<const std::uint8_t> salt,
                                         int iterations, std::size_t length) {
    // OpenSSL takes these lengths as int, so they are checked before the casts below could change
    // them. At least one iteration is required.
    if (passphrase.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX || iterations < 1) {
        throw CryptoError("key derivation parameters out of range");
    }
    std::vector<std::uint8_t> key(length);
    if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.data(), static_cast<int>(passphrase.size()), salt.data(),
                               static_cast<int>(salt.size()), iterations, static_cast<int>(length),
                               key.data()) != 1) {
        throw CryptoError("key derivation failed");
    }
    return key;
}

}  // namespace engine
