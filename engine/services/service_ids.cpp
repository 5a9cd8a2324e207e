/*
 * Makes random tokens and codes from OpenSSL's random bytes, and player ids from a SHA-256 digest,
 * by turning each byte into one symbol of a 32-symbol alphabet.
 */
#include "engine/services/service_ids.h"

#include <array>
#include <stdexcept>
#include <vector>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace engine {
namespace {

// Both alphabets need exactly 32 symbols, as the mask yields indexes 0 to 31: byte 37 gives 5,
// which is '5' here and 'F' in a code.
constexpr std::string_view kTokenAlphabet = "0123456789abcdefghjkmnpqrstvwxyz";  // 32 symbols
constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";   // 32 symbols

std::string FromRandom(std::size_t length, std::string_view alphabet) {
    std::vector<unsigned char> bytes(length);
    if (length > 0 && RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("secure random source failed");
    }
    std::string out;
    out.reserve(length);
    // 32 symbols divide 256, so the low five bits pick without bias.
    for (unsigned char byte : bytes) out.push_back(alphabet[byte & 31u]);
    return out;
}

}  // namespace

std::string SecureToken(std::size_t length) { return FromRandom(length, kTokenAlphabet); }

std::string SecureCode(std::size_t length) { return FromRandom(length, kCodeAlphabet); }

// Takes 26 of the 32 digest bytes, five bits each, 130 bits in all. Changing the prefix, the
// alphabet or the count gives existing profiles new ids.
std::string StablePlayerId(std::string_view profile) {
    const std::string input = "vexmold.player:" + std::string(profile);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(input.data(), input.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("digest failed");
    }
    std::string out;
    for (unsigned int i = 0; i < 26 && i < size; ++i) out.push_back(kTokenAlphabet[digest[i] & 31u]);
    return out;
}

}  // namespace engine
