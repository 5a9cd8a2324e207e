// The engine's key-value preference store of a runtime: ints, floats and texts under text keys,
// kept in one file of the data folder. Loaded when first used; written by Save(), when the game
// pauses or quits, and when the runtime ends. Reach it with runtime.Get<PreferenceStore>().
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/event/event.h"

namespace engine {

class Runtime;

class PreferenceStore {
public:
    static constexpr std::string_view kFileName = "preferences.json";

    explicit PreferenceStore(Runtime& runtime);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key holds one value of one kind; reading it as another kind gives the default.
    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Setting replaces the key's value of any kind. A non-finite float, or a key or text that is
    // not UTF-8, is refused with a logged error.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store now, keeping the previous file as a backup; failures are logged.
    void Save();
    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Set(std::string_view key, Value value);

    Runtime& runtime_;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    ListenerId pauseListener_ = 0;
    ListenerId quitListener_ = 0;
};

}  // namespace engine
