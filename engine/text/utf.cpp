/*
 * Converts between UTF-8 and UTF-16 and counts UTF-16 units, putting U+FFFD in place of malformed
 * input. The UTF-8 readers check validity first, because the conversion calls after that check
 * need well-formed text.
 */
#include "engine/text/utf.h"

#include <iterator>

#include <utf8.h>

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

bool IsValidUtf8(std::string_view text) { return utf8::is_valid(text.begin(), text.end()); }

std::string ValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string result;
    result.reserve(text.size());
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(result), kReplacement);
    return result;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string result;
    result.reserve(text.size());
    if (IsValidUtf8(text)) {
        utf8::utf8to16(text.begin(), text.end(), std::back_inserter(result));
    } else {
        const std::string valid = ValidUtf8(text);
        utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(result));
    }
    return result;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    auto out = std::back_inserter(result);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        char32_t codePoint = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                // Each half of a pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600. The extra increment skips the low half.
                codePoint = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                codePoint = kReplacement;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // A low half that no high half came before stands alone and is replaced.
            codePoint = kReplacement;
        }
        // The unchecked append is enough, since surrogates were combined or replaced above.
        out = utf8::unchecked::append(static_cast<std::uint32_t>(codePoint), out);
    }
    return result;
}

std::size_t Utf16Length(std::string_view text) {
    if (!IsValidUtf8(text)) return Utf8ToUtf16(text).size();
    std::size_t units = 0;
    auto it = text.begin();
    while (it != text.end()) {
        const std::uint32_t codePoint = utf8::unchecked::next(it);
        // Code points above 0xFFFF take a surrogate pair.
        units += codePoint > 0xFFFF ? 2 : 1;
    }
    return units;
}

}  // namespace engine
