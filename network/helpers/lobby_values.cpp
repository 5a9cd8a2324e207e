/*
 * Turns the text of lobby values into booleans and integers, and throws LobbyValueError for
 * whatever does not fit. The public parsers for integers share one template, which takes the sign
 * off, reads the digits as an unsigned 64-bit magnitude and then checks that against the target
 * type. Blanks around a value are ignored, but the rest of the text must be used up.
 */
#include "network/helpers/lobby_values.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace vexmold {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Returns a view into the caller's text, not a copy; text of blanks alone comes back empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only the ASCII letters A to Z, so the result does not depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

template <class T>
T ParseInteger(std::string_view input, const char* what) {
    std::string_view text = Trim(input);
    bool negative = false;
    // At most one sign is taken off here, because from_chars accepts no plus sign, and no minus
    // for an unsigned type.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit must follow at once, which refuses empty text, a lone "-", "+-5" and "- 5".
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        throw LobbyValueError(std::string("a lobby value is not a valid ") + what);
    }
    // Any minus sign is refused for unsigned types, even in "-0".
    if (negative && std::numeric_limits<T>::is_signed == false) {
        throw LobbyValueError(std::string("a lobby value is negative where ") + what + " is expected");
    }
    // Parsed as unsigned magnitude so that the lowest signed value is accepted too.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error == std::errc::result_out_of_range) {
        throw LobbyValueError(std::string("a lobby value is out of range for ") + what);
    }
    // Parsing stops at the first non-digit, so "12x" ends before the x and is refused instead of
    // being read as 12.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw LobbyValueError(std::string("a lobby value is not a valid ") + what);
    }
    if constexpr (std::numeric_limits<T>::is_signed) {
        // For 32 bits the limit is 2147483647, or 2147483648 after a minus sign. The negation
        // below is done in 64 bits, so "-2147483648" does not overflow before it is narrowed.
        const std::uint64_t limit =
            static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
        if (magnitude > limit)
            throw LobbyValueError(std::string("a lobby value is out of range for ") + what);
        return negative ? static_cast<T>(-static_cast<std::int64_t>(magnitude)) : static_cast<T>(magnitude);
    } else {
        // Matters for 32 bits, where "4294967296" fits the magnitude but not the result; for 64
        // bits from_chars has already caught the overflow.
        if (magnitude > std::numeric_limits<T>::max()) {
            throw LobbyValueError(std::string("a lobby value is out of range for ") + what);
        }
        return static_cast<T>(magnitude);
    }
}

}  // namespace

bool LobbyValues::ParseBool(std::string_view input) {
    const std::string_view text = Trim(input);
    if (EqualsIgnoringCase(text, TRUE_TEXT)) return true;
    if (EqualsIgnoringCase(text, FALSE_TEXT)) return false;
    throw LobbyValueError("a lobby value is not a valid boolean");
}

std::int32_t LobbyValues::ParseInt32(std::string_view text) {
    return ParseInteger<std::int32_t>(text, "32-bit integer");
}

std::uint64_t LobbyValues::ParseUInt64(std::string_view text) {
    return ParseInteger<std::uint64_t>(text, "unsigned 64-bit integer");
}

std::uint32_t LobbyValues::ParseUInt32(std::string_view text) {
    return ParseInteger<std::uint32_t>(text, "unsigned 32-bit integer");
}

}  // namespace vexmold
