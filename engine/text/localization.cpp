/*
 * Looks up translated strings in JSON tables, one file per table and language, read on first use
 * and then kept in memory. GetString tries the current language, then the fallback language, and
 * finally returns a text that names the missing entry. HasEntry relies on that same path. Changing
 * the language leaves loaded tables in place and notifies listeners.
 */
#include "engine/text/localization.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace {
// 16 MiB; a file of exactly this size is still read.
constexpr std::uintmax_t kMaxTableBytes = 16u << 20;

// Rejects dots and slashes, so a name such as "../x" can't lead out of the strings folder.
bool IsPlainName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

Localization::Localization(Runtime& runtime) {
    // No content folder (some tests): no tables, rather than a folder relative to the working one.
    if (!runtime.Options().contentDir.empty()) folder_ = runtime.Options().contentDir / "strings";
}

Localization::Localization(std::filesystem::path stringsFolder) : folder_(std::move(stringsFolder)) {}

Localization& Localization::Current() { return Runtime::Current().Get<Localization>(); }

std::string Localization::MissingEntryText(std::string_view table, std::string_view key) {
    return "No translation found for '" + std::string(key) + "' in " + std::string(table);
}

void Localization::SetLanguage(std::string language) {
    if (language == language_) return;
    // Stored before the event fires, so a listener that calls GetString already gets the new
    // language.
    language_ = std::move(language);
    languageChanged.Invoke(language_);
}

const Localization::Table& Localization::Load(std::string_view table, std::string_view language) {
    const std::string id = std::string(table) + "/" + std::string(language);
    if (auto it = loaded_.find(id); it != loaded_.end()) return it->second;
    // The empty table is inserted before any check, so each early return below leaves it cached: a
    // missing or broken file is tried, and its error logged, once per table and language.
    Table& entries = loaded_[id];
    // Names become file names: only plain ones.
    if (!IsPlainName(table) || !IsPlainName(language) || folder_.empty()) return entries;
    const std::filesystem::path file = folder_ / std::string(table) / (std::string(language) + ".json");
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // A missing file is not logged, since a table need not exist in each language.
    if (error) return entries;
    if (size > kMaxTableBytes) {
        Log::Error("String table '{}' is too large", file.string());
        return entries;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // ends in the error below.
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (!document.is_object()) {
        Log::Error("String table '{}' is not a JSON object", file.string());
        return entries;
    }
    for (const auto& [key, value] : document.items()) {
        // Values that are not strings are skipped, nested objects included, and their keys then
        // count as missing.
        if (value.is_string()) entries.emplace(key, value.get<std::string>());
    }
    return entries;
}

std::string Localization::GetString(std::string_view table, std::string_view key) {
    const Table& current = Load(table, language_);
    if (auto it = current.find(key); it != current.end()) return it->second;
    if (language_ != kFallbackLanguage) {
        const Table& fallback = Load(table, kFallbackLanguage);
        if (auto it = fallback.find(key); it != fallback.end()) return it->second;
    }
    return MissingEntryText(table, key);
}

bool Localization::HasEntry(std::string_view table, std::string_view key) {
    // An entry found only in the fallback language counts as present, and asking may load both
    // tables.
    return GetString(table, key) != MissingEntryText(table, key);
}

}  // namespace engine
