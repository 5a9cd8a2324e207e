// The profanity filter: whole words, any case, from word lists ("sources") that can be enabled
// one by one. A runtime's filter is read from its content folder's `profanity/` word lists (one
// word or phrase a line, `#` starts a comment) and can be replaced, e.g. by a test.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <filesystem>

#include "engine/text/pattern.h"

namespace engine {

class Runtime;

enum class ProfanitySources { Enabled, All };

class IProfanityFilter {
public:
    virtual ~IProfanityFilter() = default;
    virtual bool Contains(std::string_view text, ProfanitySources sources = ProfanitySources::Enabled) = 0;
    // The bad words as they appear in the text, each once (ignoring case), in order of appearance.
    virtual std::vector<std::string> ListAll(std::string_view text,
                                             ProfanitySources sources = ProfanitySources::Enabled) = 0;
    // Every character of every bad word replaced by `mask`.
    virtual std::string ReplaceAll(std::string_view text, char mask = '*',
                                   ProfanitySources sources = ProfanitySources::Enabled) = 0;

    // The runtime's filter.
    static IProfanityFilter& Of(Runtime& runtime);
    static void Set(Runtime& runtime, std::shared_ptr<IProfanityFilter> filter);
};

class WordListProfanityFilter final : public IProfanityFilter {
public:
    // Every `*.txt` in the folder is one source, named after the file; a missing folder gives none.
    static std::shared_ptr<WordListProfanityFilter> LoadFolder(const std::filesystem::path& folder);

    void AddSource(std::string name, const std::vector<std::string>& words, bool enabled = true);
    void SetSourceEnabled(std::string_view name, bool enabled);
    std::vector<std::string> SourceNames() const;

    bool Contains(std::string_view text, ProfanitySources sources = ProfanitySources::Enabled) override;
    std::vector<std::string> ListAll(std::string_view text, ProfanitySources sources = ProfanitySources::Enabled) override;
    std::string ReplaceAll(std::string_view text, char mask = '*',
                           ProfanitySources sources = ProfanitySources::Enabled) override;

private:
    struct Source {
        std::string name;
        std::optional<Pattern> pattern;  // none for an empty list
        bool enabled = true;
    };
    // Matched byte ranges of every selected source, sorted, in the valid-UTF-8 form of the text.
    std::vector<std::pair<std::size_t, std::size_t>> Find(std::string_view text, ProfanitySources sources) const;

    std::vector<Source> sources_;
};

// The per-runtime slot behind IProfanityFilter::Of; loads the word lists on first use.
struct ProfanityFilterSlot {
    explicit ProfanityFilterSlot(Runtime& runtime);
    IProfanityFilter& Filter();

    Runtime& runtime;
    std::shared_ptr<IProfanityFilter> filter;
};

}  // namespace engine
