// The colour text the colour picker shows and reads: "#RRGGBB", two hexadecimal digits per
// channel (upper case when written; either case, with or without the '#', when read).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace vexmold {

// Alpha 1. Surrounding spaces are ignored; anything but six digits after an optional '#' is refused.
std::optional<engine::Color> ParseHexColour(std::string_view text);
// Channels clamped to 0..1 and rounded to 8 bits as textures store them; alpha is left out.
std::string FormatHexColour(const engine::Color& colour);

}  // namespace vexmold
