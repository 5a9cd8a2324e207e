// Typed readings of lobby data texts with the invariant conversions: booleans from "True" or
// "False" in any letter case, decimal integers with an optional sign, both allowing surrounding
// blanks. Lobby data is written by other players, so every failure is a LobbyValueError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vexmold {

// A lobby data value that does not convert to the type its reader expects.
class LobbyValueError : public std::runtime_error {
public:
    explicit LobbyValueError(const std::string& message) : std::runtime_error(message) {}
};

class LobbyValues {
public:
    LobbyValues() = delete;

    static constexpr const char* TRUE_TEXT = "True";
    static constexpr const char* FALSE_TEXT = "False";

    static bool ParseBool(std::string_view text);
    static std::int32_t ParseInt32(std::string_view text);
    // Unsigned: a leading '+' is allowed, a '-' is not.
    static std::uint64_t ParseUInt64(std::string_view text);
    static std::uint32_t ParseUInt32(std::string_view text);

    static std::string FormatBool(bool value) { return value ? TRUE_TEXT : FALSE_TEXT; }
};

}  // namespace vexmold
