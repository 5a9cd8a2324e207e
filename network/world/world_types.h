// The kinds a world record names: the game mode, the built-in map and a lobby's visibility.
#pragma once

#include <cstdint>
#include <string_view>

namespace vexmold {

enum class Mode : std::int32_t { Adventure = 0, Creative = 1, Timed = 2, Minigames = 3 };

enum class Map : std::int32_t {
    Island = 0,
    Farm = 1,
    Sandbox = 2,
    Cave = 3,
    City = 4,
    Custom = 5,
    ComingSoon = 6
};

enum class Visibility : std::int32_t { Public = 0, Private = 1, Friends = 2 };

// The value's own name ("Island", "Custom", "ComingSoon"); empty for a value outside the list.
constexpr std::string_view MapName(Map map) {
    switch (map) {
        case Map::Island:
            return "Island";
        case Map::Farm:
            return "Farm";
        case Map::Sandbox:
            return "Sandbox";
        case Map::Cave:
            return "Cave";
        case Map::City:
            return "City";
        case Map::Custom:
            return "Custom";
        case Map::ComingSoon:
            return "ComingSoon";
    }
    return {};
}

}  // namespace vexmold
