// The fixed names of the item databases (the item-database manager holds one per kind).
#pragma once

#include <string_view>

namespace vexmold::item_databases {

inline constexpr std::string_view kBodyParts = "BodyParts";
inline constexpr std::string_view kPatterns = "Patterns";
inline constexpr std::string_view kAbilities = "Abilities";

}  // namespace vexmold::item_databases
