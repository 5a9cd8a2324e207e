/*
 * Implements the text helpers around a set of regular expressions, number formatting, the string
 * table and a small version parser. Each pattern is a local static, built on first use and shared
 * by later calls. A localised text is fetched from the one table and then has its placeholders
 * filled, either from the current localisation or from that of a given runtime.
 */
#include "core/text/text_utility.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/text/localization.h"
#include "engine/text/pattern.h"

namespace vexmold {

namespace {

// A tag needs a letter or # right after "<" or "</", so "<b>" and "<#FF0000>" go while "<3" stays.
// Tabs and line breaks are control characters and are removed without a space in their place: "a",
// tab, "b" becomes "ab".
const engine::Pattern& IgnoredPattern() {
    static const engine::Pattern pattern("</?[\\p{L}#][^<>]*>|[\\p{Cc}\\p{Cf}]");
    return pattern;
}

// The variation selectors FE00 to FE0F are in the set so that a symbol followed by one, such as
// U+2764 U+FE0F, disappears whole.
const engine::Pattern& RejectedPattern() {
    static const engine::Pattern pattern(
        "[\\p{Co}\\x{2600}-\\x{27BF}\\x{2B00}-\\x{2BFF}\\x{FE00}-\\x{FE0F}\\x{1F000}-\\x{1FAFF}]");
    return pattern;
}

const engine::Pattern& LineBreakPattern() {
    static const engine::Pattern pattern("[\\r\\n\\t\\v\\f\\x{2028}\\x{2029}]+");
    return pattern;
}

// Matches from two spaces up, so a lone no-break space stays as it is while two of them become one
// plain space.
const engine::Pattern& SpaceRunPattern() {
    static const engine::Pattern pattern("\\p{Zs}{2,}");
    return pattern;
}

const engine::Pattern& NoParsePattern() {
    static const engine::Pattern pattern("</?noparse>", true);
    return pattern;
}

constexpr const char* kNoParseOpen = "<noparse>";
constexpr const char* kNoParseClose = "</noparse>";

int Channel(float value) {
    // Written as a negation so that NaN, for which every comparison is false, also gives 0 and
    // never reaches the cast.
    if (!(value > 0.0f)) return 0;
    if (value > 1.0f) value = 1.0f;
    // 0.5 gives 127.5, which the default rounding mode takes to the even 128, written as 80 by
    // Colourise.
    return static_cast<int>(std::nearbyint(value * 255.0f));
}

bool ParseComponent(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole piece must be digits: "1a" stops early, a number too large for int sets the error,
    // and a negative one is refused because -1 marks an absent part.
    return error == std::errc() && stop == end && value >= 0;
}

std::string RemoveAll(std::string text, std::string_view piece) {
    // An empty piece would be found at every position and erase nothing, so the loop would not
    // end.
    if (piece.empty()) return text;
    // The search resumes at the same index because the erase has moved the rest of the text there.
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) text.erase(at, piece.size());
    return text;
}

}  // namespace

std::string Version::ToString() const {
    std::string text = fmt::format("{}.{}", major, minor);
    if (build >= 0) {
        text += fmt::format(".{}", build);
        // The revision is written only after a build number, so a version without a build shows
        // two parts, such as "0.0".
        if (revision >= 0) text += fmt::format(".{}", revision);
    }
    return text;
}

std::string TextUtility::StripIgnored(std::string_view text) { return IgnoredPattern().ReplaceAll(text, ""); }

std::string TextUtility::StripRejected(std::string_view text) { return RejectedPattern().ReplaceAll(text, ""); }

std::string TextUtility::CollapsePattern(std::string_view text) {
    return SpaceRunPattern().ReplaceAll(LineBreakPattern().ReplaceAll(text, " "), " ");
}

std::string TextUtility::WrapMatched(std::string_view text) { return Wrap(NoParsePattern().ReplaceAll(text, "")); }

std::string TextUtility::Wrap(std::string_view text) { return kNoParseOpen + std::string(text) + kNoParseClose; }

std::string TextUtility::Colourise(std::string_view text, const engine::Color& colour) {
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", Channel(colour.r), Channel(colour.g), Channel(colour.b),
                       text);
}

std::string TextUtility::JoinList(const std::vector<std::string>& items) {
    if (items.empty()) return kEmptyList;
    std::string joined = items.front();
    for (std::size_t i = 1; i < items.size(); ++i) {
        // The last item gets the final separator: a, b, c gives "a, b and c", and a single item
        // stands alone.
        joined += i + 1 == items.size() ? kFinalListSeparator : kListSeparator;
        joined += items[i];
    }
    return joined;
}

std::string TextUtility::FormatValue(double value, bool formatted) {
    return engine::FormatArgument(value).Format(formatted ? "N0" : "");
}

std::string TextUtility::FormatValue(float value, bool formatted) {
    return engine::FormatArgument(value).Format(formatted ? "N0" : "");
}

std::string TextUtility::FormatValue(long long value, bool formatted) {
    return engine::FormatArgument(value).Format(formatted ? "N0" : "");
}

std::string TextUtility::Localize(std::string_view key, std::span<const engine::FormatArgument> arguments) {
    return engine::FormatComposite(engine::Localization::Current().GetString(kStringTable, key), arguments);
}

std::string TextUtility::Localize(engine::Runtime& runtime, std::string_view key,
                                  std::span<const engine::FormatArgument> arguments) {
    return engine::FormatComposite(runtime.Get<engine::Localization>().GetString(kStringTable, key),
                                   arguments);
}

bool TextUtility::HasEntry(std::string_view key) { return engine::Localization::Current().HasEntry(kStringTable, key); }

Version TextUtility::ParseVersion(std::string_view input) {
    // Both pieces are removed wherever they occur, not just at the ends: "v1.2.3-beta" becomes
    // "1.2.3", which parses to 1, 2, 3 and an absent revision.
    std::string text = RemoveAll(RemoveAll(std::string(input), kVersionPrefix), kVersionSuffix);
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.back())) text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && isSpace(text[first])) ++first;
    // A view into the local text, which must stay unchanged while the parts are read.
    const std::string_view rest = std::string_view(text).substr(first);

    int parts[4] = {-1, -1, -1, -1};
    int count = 0;
    bool ok = true;
    std::size_t start = 0;
    while (ok) {
        const std::size_t dot = rest.find('.', start);
        const std::string_view piece = rest.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // The count is tested first, so a fifth part as in "1.2.3.4.5" fails without touching
        // parts[4]. A trailing dot yields an empty piece, which ParseComponent refuses.
        if (count == 4 || !ParseComponent(piece, parts[count])) ok = false;
        ++count;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // At least major and minor are required, so "7" alone also gives the default.
    if (!ok || count < 2) {
        engine::Log::Warning("'{}' is not a version number; using {}", input, kDefaultVersion.ToString());
        return kDefaultVersion;
    }
    return Version{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace vexmold
