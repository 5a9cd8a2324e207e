/*
 * Converts bytes to Base64 text through OpenSSL and back through a lookup table built at compile
 * time. Encoding sizes the text up front and fills it chunk by chunk, throwing CryptoError on
 * failure. Decoding works in groups of four characters and reports bad text by returning nothing,
 * never by throwing CryptoError.
 */
#include "engine/crypto/base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include "engine/crypto/crypto_error.h"

namespace engine {

namespace {

// Cannot clash with a decoded value, as those end at 63.
constexpr std::uint8_t kInvalid = 0xff;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kInvalid);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}

constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    // OpenSSL counts in int: encode in whole groups of three bytes, straight into the text.
    constexpr std::size_t kChunk = std::size_t{3} << 28;
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
    const std::size_t length = (bytes.size() + 2) / 3 * 4;
    std::string text(length + 1, '\0');  // room for the terminator OpenSSL writes
    std::size_t at = 0;
    while (!bytes.empty()) {
        // A full chunk is a multiple of three, so only the last call can write padding, and its 4
        // << 28 characters still fit an int.
        const std::size_t take = std::min(bytes.size(), kChunk);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + at), bytes.data(),
                                            static_cast<int>(take));
        if (written < 0) throw CryptoError("Base64 encoding failed");
        at += static_cast<std::size_t>(written);
        bytes = bytes.subspan(take);
    }
    text.resize(length);
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // A non-empty text has at least four characters here, so the index is in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        const std::size_t present = last ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            std::uint8_t value = 0;
            if (i < present) {
                // "=" is not in the table, so padding in an earlier group, or inside one as in
                // "Zm=v", fails here.
                value = kDecode[static_cast<unsigned char>(text[at + i])];
                if (value == kInvalid) return std::nullopt;
            }
            // Missing characters shift in as zeros, keeping the first byte at bits 16 to 23:
            // "Zg==" gives 0x660000, the byte 0x66, while "Zh==" gives 0x661000 and is refused
            // below for its stray bit.
            group = (group << 6) | value;
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (present > 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (present > 3) bytes.push_back(static_cast<std::uint8_t>(group));
        // Canonical text leaves the bits beyond the last byte at zero.
        if (present == 2 && (group & 0xffff) != 0) return std::nullopt;
        if (present == 3 && (group & 0xff) != 0) return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
