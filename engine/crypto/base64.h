// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks). The decoder accepts only
// canonical text: the exact length, no other characters, zero bits where padding begins.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Nothing when the text is not canonical standard Base64.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine
