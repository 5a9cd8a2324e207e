// Conversions between the game's UTF-8 texts and UTF-16, the unit in which the wire format and
// length limits count characters. Both directions replace what cannot be converted by U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Number of UTF-16 code units the text takes.
std::size_t Utf16Length(std::string_view text);
// The text with invalid UTF-8 sequences replaced by U+FFFD (unchanged when already valid).
std::string ValidUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

}  // namespace engine
