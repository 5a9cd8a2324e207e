/*
 * Finds listed words in a text by turning each word list into one caseless pattern. A runtime's
 * slot loads the lists on first use unless a filter was set before; LoadFolder passes each file's
 * words to AddSource, which builds the pattern. Find gathers byte ranges from the selected
 * sources, and ListAll and ReplaceAll work from these, so both first convert the input to the
 * valid UTF-8 form that the ranges index. Contains needs no ranges and stops at the first source
 * that matches.
 */
#include "engine/text/profanity_filter.h"

#include <algorithm>
#include <fstream>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/text/utf.h"

namespace engine {

namespace {

std::string Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string Lower(std::string_view text) {
    // Distinctness only: ASCII folding is enough for telling repeats of one word apart.
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

IProfanityFilter& IProfanityFilter::Of(Runtime& runtime) {
    return runtime.Get<ProfanityFilterSlot>().Filter();
}

// Setting null empties the slot, so the next Of loads the word lists again. The slot gives up its
// share of the former filter, so references taken from Of earlier must not be relied on
// afterwards.
void IProfanityFilter::Set(Runtime& runtime, std::shared_ptr<IProfanityFilter> filter) {
    runtime.Get<ProfanityFilterSlot>().filter = std::move(filter);
}

ProfanityFilterSlot::ProfanityFilterSlot(Runtime& owner) : runtime(owner) {}

IProfanityFilter& ProfanityFilterSlot::Filter() {
    if (!filter) {
        const auto& content = runtime.Options().contentDir;
        // An empty content folder stays an empty path; appending to it would give a relative
        // "profanity" folder in the working directory.
        filter = WordListProfanityFilter::LoadFolder(content.empty() ? content : content / "profanity");
    }
    return *filter;
}

std::shared_ptr<WordListProfanityFilter> WordListProfanityFilter::LoadFolder(const std::filesystem::path& folder) {
    auto filter = std::make_shared<WordListProfanityFilter>();
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        Log::Warning("No profanity word lists in '{}'", folder.string());
        return filter;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting fixes the order of the sources and so of
    // SourceNames.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::vector<std::string> words;
        std::string line;
        while (std::getline(in, line)) {
            const std::string word = Trim(line);
            // Tested after trimming, so an indented # also starts a comment, while a # later in
            // the line stays part of the word.
            if (!word.empty() && word.front() != '#') words.push_back(word);
        }
        filter->AddSource(file.stem().string(), words);
    }
    return filter;
}

// Names are not checked for repeats: a second source of the same name is added beside the first,
// and SetSourceEnabled then switches both.
void WordListProfanityFilter::AddSource(std::string name, const std::vector<std::string>& words, bool enabled) {
    std::vector<std::string> sorted;
    for (const std::string& word : words) {
        if (!word.empty()) sorted.push_back(ValidUtf8(word));
    }
    // Longest first, so a phrase wins over a word it starts with.
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        // The pattern takes the first alternative that fits, hence the order by length; the text
        // comparison only settles ties, so equal lists give equal expressions.
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    Source source{std::move(name), std::nullopt, enabled};
    // With no words the group would be empty and match between characters, so the source is kept
    // without a pattern and skipped in searches.
    if (!sorted.empty()) {
        // The lookarounds demand that no letter or digit touches the word, yet take no characters
        // themselves, so a range covers just the word: "darn" matches in "darn!" but not in
        // "darning". The group makes both conditions hold for each alternative.
        std::string expression = "(?<![\\p{L}\\p{N}])(?:";
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (i > 0) expression += '|';
            expression += Pattern::Escape(sorted[i]);
        }
        expression += ")(?![\\p{L}\\p{N}])";
        source.pattern.emplace(expression, true);
    }
    sources_.push_back(std::move(source));
}

void WordListProfanityFilter::SetSourceEnabled(std::string_view name, bool enabled) {
    for (Source& source : sources_) {
        if (source.name == name) source.enabled = enabled;
    }
}

std::vector<std::string> WordListProfanityFilter::SourceNames() const {
    std::vector<std::string> names;
    for (const Source& source : sources_) names.push_back(source.name);
    return names;
}

std::vector<std::pair<std::size_t, std::size_t>> WordListProfanityFilter::Find(std::string_view text,
                                                                              ProfanitySources sources) const {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (const Source& source : sources_) {
        if (!source.pattern || (sources == ProfanitySources::Enabled && !source.enabled)) continue;
        const auto found = source.pattern->MatchRanges(text);
        ranges.insert(ranges.end(), found.begin(), found.end());
    }
    // Orders hits by position across sources. Ranges from different sources can overlap or be
    // equal, as nothing merges them.
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

bool WordListProfanityFilter::Contains(std::string_view text, ProfanitySources sources) {
    for (const Source& source : sources_) {
        if (!source.pattern || (sources == ProfanitySources::Enabled && !source.enabled)) continue;
        if (source.pattern->IsMatch(text)) return true;
    }
    return false;
}

std::vector<std::string> WordListProfanityFilter::ListAll(std::string_view input, ProfanitySources sources) {
    const std::string text = ValidUtf8(input);
    std::vector<std::string> words;
    std::vector<std::string> seen;
    for (const auto& [start, length] : Find(text, sources)) {
        std::string word = text.substr(start, length);
        std::string key = Lower(word);
        // Compares folded keys but keeps the first spelling: "Heck, HECK" lists only "Heck".
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(std::move(key));
        words.push_back(std::move(word));
    }
    return words;
}

std::string WordListProfanityFilter::ReplaceAll(std::string_view input, char mask, ProfanitySources sources) {
    const std::string text = ValidUtf8(input);
    // One flag per byte, so overlapping ranges simply set the same flags again and a character is
    // masked once.
    std::vector<bool> masked(text.size(), false);
    for (const auto& [start, length] : Find(text, sources)) {
        std::fill(masked.begin() + static_cast<std::ptrdiff_t>(start),
                  masked.begin() + static_cast<std::ptrdiff_t>(start + length), true);
    }
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Masked continuation bytes are dropped and the lead byte gives the mask, so "ñoño", six
        // bytes long, becomes four masks.
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!masked[i]) {
            result.push_back(text[i]);
        } else if (!continuation) {
            result.push_back(mask);  // one mask per character
        }
    }
    return result;
}

}  // namespace engine
