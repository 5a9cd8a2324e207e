// Localised texts: one string table per language, each a JSON object of key -> text read from
// the content folder's `strings/<table>/<language>.json`. A key missing from the current
// language falls back to the fallback language, then to a fixed missing-entry text.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/event/event.h"

namespace engine {

class Runtime;

class Localization {
public:
    static constexpr const char* kFallbackLanguage = "en";

    explicit Localization(Runtime& runtime);
    explicit Localization(std::filesystem::path stringsFolder);

    // The localisation of the current runtime.
    static Localization& Current();
    // The text a lookup gives when no table holds the key.
    static std::string MissingEntryText(std::string_view table, std::string_view key);

    const std::string& Language() const { return language_; }
    // Raises languageChanged when the language is a different one.
    void SetLanguage(std::string language);
    Event<const std::string&> languageChanged;

    std::string GetString(std::string_view table, std::string_view key);
    bool HasEntry(std::string_view table, std::string_view key);

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table& Load(std::string_view table, std::string_view language);

    std::filesystem::path folder_;
    std::string language_ = kFallbackLanguage;
    std::map<std::string, Table, std::less<>> loaded_;  // by "<table>/<language>"
};

}  // namespace engine
