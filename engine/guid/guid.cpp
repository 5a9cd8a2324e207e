#include "engine/guid/guid.h"

#include <algorithm>
#include <stdexcept>

#include "engine/crypto/secure_random.h"

namespace engine {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Text position of each of the 16 bytes (in byte order) within the 32 digits.
constexpr std::array<int, 16> kDigitPairOfByte = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

}  // namespace

Guid Guid::NewGuid() {
    std::array<std::uint8_t, 16> bytes{};
    engine::SecureRandomBytes(bytes);
    bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Guid(bytes);
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (text.size() >= 2 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, text.size() - 2);
        if (text.size() != 36) return std::nullopt;
    }
    std::array<char, 32> digits{};
    if (text.size() == 36) {
        std::size_t next = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
            if (hyphenPlace != (text[i] == '-')) return std::nullopt;
            if (!hyphenPlace) digits[next++] = text[i];
        }
    } else if (text.size() == 32) {
        std::copy(text.begin(), text.end(), digits.begin());
    } else {
        return std::nullopt;
    }
    return FromDigits(digits);
}

std::optional<Guid> Guid::ParseCanonical(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    std::array<char, 32> digits{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return std::nullopt;
            continue;
        }
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
        digits[next++] = c;
    }
    return FromDigits(digits);
}

std::optional<Guid> Guid::FromDigits(const std::array<char, 32>& digits) {
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t b = 0; b < 16; ++b) {
        const std::size_t pair = static_cast<std::size_t>(kDigitPairOfByte[b]);
        const int high = HexValue(digits[2 * pair]);
        const int low = HexValue(digits[2 * pair + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[b] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Guid(bytes);
}

std::string Guid::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    static constexpr std::size_t kTextPlace[32] = {0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 14, 15, 16, 17,
                                                   19, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
    std::string text(36, '-');
    for (std::size_t b = 0; b < 16; ++b) {
        const std::size_t pair = static_cast<std::size_t>(kDigitPairOfByte[b]);
        text[kTextPlace[2 * pair]] = kDigits[bytes_[b] >> 4];
        text[kTextPlace[2 * pair + 1]] = kDigits[bytes_[b] & 0x0F];
    }
    return text;
}

}  // namespace engine
