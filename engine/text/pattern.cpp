/*
 * Compiles an expression once and runs it over subjects that are first made valid UTF-8.
 * MatchRanges does the scanning; Matches and ReplaceAll cut or rebuild the text from its byte
 * ranges, while IsMatch stops at the first hit. Ranges index the repaired text, not the raw input,
 * so code that slices by them must convert with ValidUtf8 first. Copies of a Pattern share the
 * compiled code, and each matching call makes its own match data.
 */
#include "engine/text/pattern.h"

// Must come before the include: it maps the generic pcre2_ names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>

#include "engine/text/utf.h"

namespace engine {

struct Pattern::Code {
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

namespace {

struct MatchData {
    explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
        if (!data) throw std::bad_alloc();
    }
    ~MatchData() { pcre2_match_data_free(data); }
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
    pcre2_match_data* data;
};

// Steps over one whole character by skipping continuation bytes (10xxxxxx); a two-byte character
// at offset 0 gives 2.
std::size_t NextCharacter(std::string_view text, std::size_t offset) {
    ++offset;
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
    return offset;
}

}  // namespace

Pattern::Pattern(std::string_view expression, bool ignoreCase) : code_(std::make_shared<Code>()) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    const std::uint32_t options = PCRE2_UTF | PCRE2_UCP | (ignoreCase ? PCRE2_CASELESS : 0u);
    code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()), expression.size(), options,
                                &errorCode, &errorOffset, nullptr);
    if (!code_->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(errorCode, message, sizeof(message));
        throw std::invalid_argument("Pattern '" + std::string(expression) + "' does not compile at " +
                                    std::to_string(errorOffset) + ": " + reinterpret_cast<const char*>(message));
    }
}

std::vector<std::pair<std::size_t, std::size_t>> Pattern::MatchRanges(std::string_view input) const {
    const std::string text = ValidUtf8(input);
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    MatchData match(code_->code);
    std::size_t offset = 0;
    // The end offset itself is tried too, since an empty match may sit there: x* on "ab" matches
    // at 0, 1 and 2.
    while (offset <= text.size()) {
        // Passes the whole text with an offset, not a substring, so that a lookbehind still sees
        // the characters before the offset.
        const int found = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), offset, 0,
                                      match.data, nullptr);
        if (found < 0) break;
        const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(match.data);
        const std::size_t start = vector[0];
        const std::size_t end = vector[1];
        if (end < start) break;  // \K tricks; never in our own patterns
        ranges.emplace_back(start, end - start);
        // An empty match would be found again at the same offset forever, so the scan then moves
        // on by one character.
        offset = end > start ? end : NextCharacter(text, end);
    }
    return ranges;
}

bool Pattern::IsMatch(std::string_view input) const {
    const std::string text = ValidUtf8(input);
    MatchData match(code_->code);
    return pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, match.data,
                       nullptr) >= 0;
}

std::vector<std::string> Pattern::Matches(std::string_view input) const {
    const std::string text = ValidUtf8(input);
    std::vector<std::string> result;
    for (const auto& [start, length] : MatchRanges(text)) result.push_back(text.substr(start, length));
    return result;
}

std::string Pattern::ReplaceAll(std::string_view input, std::string_view replacement) const {
    const std::string text = ValidUtf8(input);
    std::string result;
    std::size_t copied = 0;
    for (const auto& [start, length] : MatchRanges(text)) {
        result.append(text, copied, start - copied);
        result.append(replacement);
        copied = start + length;
    }
    result.append(text, copied, std::string::npos);
    return result;
}

std::string Pattern::Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Letters and digits stay bare because a backslash can give them a meaning, as in \d;
        // bytes from 0x80 up belong to multi-byte characters and must stay together.
        const bool plain = byte >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!plain) escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

}  // namespace engine
