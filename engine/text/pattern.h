// A Unicode-aware regular expression (PCRE2 over UTF-8, Unicode character properties on).
// Subjects that are not valid UTF-8 are matched with their invalid bytes replaced by U+FFFD.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Pattern {
public:
    // Throws std::invalid_argument when the expression does not compile (a programming error).
    explicit Pattern(std::string_view expression, bool ignoreCase = false);

    bool IsMatch(std::string_view text) const;
    // Byte ranges (start, length) of the successive non-overlapping matches in ValidUtf8(text).
    std::vector<std::pair<std::size_t, std::size_t>> MatchRanges(std::string_view text) const;
    std::vector<std::string> Matches(std::string_view text) const;
    // Every match replaced by `replacement`, taken literally.
    std::string ReplaceAll(std::string_view text, std::string_view replacement) const;

    // The text as an expression that matches it literally.
    static std::string Escape(std::string_view text);

private:
    struct Code;
    std::shared_ptr<Code> code_;
};

}  // namespace engine
