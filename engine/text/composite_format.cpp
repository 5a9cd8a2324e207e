/*
 * Expands numbered placeholders in a text and renders each argument by its specifier.
 * FormatComposite scans the text once from left to right, copies plain characters, and splits each
 * placeholder into index, alignment and specifier. FormatArgument::Format then turns the chosen
 * argument into text, and FormatComposite pads it to the alignment. The two kinds of mistake are
 * handled apart: a bad index or alignment leaves the placeholder as written and leads to a
 * warning, while a bad specifier quietly gives the argument's own text.
 */
#include "engine/text/composite_format.h"

#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/log/log.h"

namespace engine {

namespace {

// Bounds the padding a format text can ask for: "{0,2000}" counts as malformed and is copied as
// written.
constexpr int kMaxAlignment = 1000;
constexpr int kMaxPrecision = 99;

// Accepts a whole decimal integer with spaces around it. " -4 " gives -4, while "4x", "+4", an
// empty text and a value too big for int give nothing.
std::optional<int> ParseInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use and still reports success, so the end
    // position has to be checked too.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Needs a non-empty text, since it reads the first character. For "-1234567.50" there are 7
// integer digits, so commas go in before digits 1 and 4 (counting from 0), giving "-1,234,567.50".
std::string Group(const std::string& digits) {
    // digits: optional '-', integer digits, optional fraction.
    std::size_t start = digits.front() == '-' ? 1 : 0;
    std::size_t point = digits.find('.');
    if (point == std::string::npos) point = digits.size();
    std::string result = digits.substr(0, start);
    const std::size_t integerDigits = point - start;
    for (std::size_t i = 0; i < integerDigits; ++i) {
        if (i > 0 && (integerDigits - i) % 3 == 0) result.push_back(',');
        result.push_back(digits[start + i]);
    }
    result.append(digits, point, std::string::npos);
    return result;
}

}  // namespace

std::string FormatArgument::Format(std::string_view specifier) const {
    // Strings, and bools that were stored as strings, ignore the specifier.
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    const bool integer = std::holds_alternative<std::int64_t>(value_);
    const double number = integer ? static_cast<double>(std::get<std::int64_t>(value_)) : std::get<double>(value_);
    const auto ownText = [&]() -> std::string {
        if (integer) return fmt::format("{}", std::get<std::int64_t>(value_));
        // The value was widened to double when stored. Without narrowing it again, 0.1f would
        // print as 0.10000000149011612 instead of 0.1.
        if (single_) return fmt::format("{}", static_cast<float>(number));
        return fmt::format("{}", number);
    };
    if (specifier.empty()) return ownText();
    const char kind = static_cast<char>(specifier.front() & ~0x20);  // upper case
    std::optional<int> precision;
    if (specifier.size() > 1) {
        precision = ParseInt(specifier.substr(1));
        // A lone letter such as "F" leaves the precision unset and takes the default of its case
        // below. "Fx" and "F100" fall back to the own text.
        if (!precision || *precision < 0 || *precision > kMaxPrecision) return ownText();
    }
    if (!std::isfinite(number)) return ownText();
    switch (kind) {
        case 'D': {
            if (!integer) return ownText();
            const std::int64_t value = std::get<std::int64_t>(value_);
            // Negating in unsigned arithmetic also works for the smallest int64, whose positive
            // counterpart does not fit the signed type. The sign is added after padding, so -5
            // with "D3" gives "-005".
            const std::uint64_t magnitude =
                value < 0 ? 0ull - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
            const std::string digits = fmt::format("{:0{}}", magnitude, precision.value_or(1));
            return value < 0 ? "-" + digits : digits;
        }
        case 'F': return fmt::format("{:.{}f}", number, precision.value_or(2));
        case 'N': return Group(fmt::format("{:.{}f}", number, precision.value_or(2)));
        default: return ownText();
    }
}

std::string FormatComposite(std::string_view format, std::span<const FormatArgument> arguments) {
    std::string result;
    result.reserve(format.size());
    bool malformed = false;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // A doubled brace is consumed as a pair and gives one; a lone one gives the same output
        // but marks the text as malformed.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') ++i;
            else malformed = true;
            result.push_back('}');
            ++i;
            continue;
        }
        if (c != '{') {
            result.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            result.push_back('{');
            i += 2;
            continue;
        }
        const std::size_t close = format.find('}', i + 1);
        const std::size_t nextOpen = format.find('{', i + 1);
        // Just the opening brace is copied here and scanning resumes right after it, so in "{a
        // {0}" the later placeholder is still filled in.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            malformed = true;
            result.push_back('{');
            ++i;
            continue;
        }
        const std::string_view placeholder = format.substr(i + 1, close - i - 1);
        const std::size_t colon = placeholder.find(':');
        const std::string_view head = placeholder.substr(0, colon);
        const std::string_view specifier = colon == std::string_view::npos ? std::string_view() : placeholder.substr(colon + 1);
        // The comma is sought before the colon only, so one inside the specifier is not taken for
        // an alignment.
        const std::size_t comma = head.find(',');
        const std::optional<int> index = ParseInt(head.substr(0, comma));
        // Starts at 0 so that a missing alignment is valid, while an unreadable one becomes empty
        // and makes the placeholder unusable.
        std::optional<int> alignment = 0;
        if (comma != std::string_view::npos) alignment = ParseInt(head.substr(comma + 1));
        // The order matters: the index must be present and non-negative before it is cast to an
        // unsigned size and compared.
        const bool usable = index && *index >= 0 && static_cast<std::size_t>(*index) < arguments.size() && alignment &&
                            *alignment >= -kMaxAlignment && *alignment <= kMaxAlignment;
        if (!usable) {
            malformed = true;
            result.append(format.substr(i, close - i + 1));
        } else {
            const std::string text = arguments[static_cast<std::size_t>(*index)].Format(specifier);
            // For "abc", "{0,6}" puts three spaces in front and "{0,-6}" puts them behind. Text
            // longer than the width is never cut.
            const std::size_t width = static_cast<std::size_t>(std::abs(*alignment));
            if (*alignment > 0 && text.size() < width) result.append(width - text.size(), ' ');
            result.append(text);
            if (*alignment < 0 && text.size() < width) result.append(width - text.size(), ' ');
        }
        i = close + 1;
    }
    // Logged after the loop, so a text with several mistakes gives one warning per call.
    if (malformed) Log::Warning("Malformed format text '{}'", format);
    return result;
}

}  // namespace engine
