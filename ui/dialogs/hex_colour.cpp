/*
 * Converts between colour text and float colours. Parsing trims the text down to exactly six
 * characters and reads them in pairs, giving up at the first one that is not a digit; formatting
 * turns each channel into a byte and writes its two halves.
 */
#include "ui/dialogs/hex_colour.h"

#include <array>

#include "engine/view/texture.h"

namespace vexmold {

namespace {

// Gives -1 for anything that is not a hexadecimal digit.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<engine::Color> ParseHexColour(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Keeps the indexing below in range, as the last pair reads characters 4 and 5.
    if (text.size() != 6) return std::nullopt;
    std::array<float, 3> channels{};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const int high = DigitValue(text[2 * i]);
        const int low = DigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // For "7F" this is 7 * 16 + 15 = 127, stored as about 0.498.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return engine::Color(channels[0], channels[1], channels[2], 1.0f);
}

std::string FormatHexColour(const engine::Color& colour) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const float channel : {colour.r, colour.g, colour.b}) {
        const std::uint8_t byte = engine::Texture2D::ToByte(channel);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

}  // namespace vexmold
