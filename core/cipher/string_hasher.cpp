/*
 * Spells a text's digest in hexadecimal and checks a text against such a spelling. VerifyHash
 * computes the digest anew through Hash and folds only the expected side to lower case, since Hash
 * already writes lower-case digits.
 */
#include "core/cipher/string_hasher.h"

#include "engine/crypto/digest.h"

namespace vexmold {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string StringHasher::Hash(HashAlgorithm algorithm, std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    engine::Sha256Digest digest{};
    switch (algorithm) {
        case HashAlgorithm::Sha256:
            digest = engine::Sha256(text);
            break;
    }
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // The high half goes first: 0xa7 becomes "a7".
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0f]);
    }
    return hex;
}

bool StringHasher::VerifyHash(HashAlgorithm algorithm, std::string_view text, std::string_view expected) {
    const std::string actual = Hash(algorithm, text);
    // The loop below indexes `expected` by the length of `actual`, so unequal lengths must leave
    // here.
    if (actual.size() != expected.size()) return false;
    // Every character is compared, so the time taken tells nothing about where they differ.
    unsigned difference = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // XOR gives 0 only for equal characters, and OR keeps every differing bit found so far.
        difference |=
            static_cast<unsigned char>(actual[i]) ^ static_cast<unsigned char>(LowerAscii(expected[i]));
    }
    return difference == 0;
}

}  // namespace vexmold
