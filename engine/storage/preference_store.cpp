/*
 * Keeps typed preferences in memory and mirrors them to a JSON file in the data folder. The
 * constructor loads the file, the setters change only the map and mark it dirty, and the whole map
 * is written when the application pauses or quits, or on destruction if changes are left. Writing
 * goes through a temporary file and a backup, and Load turns to that backup when the main file is
 * missing or unreadable.
 */
#include "engine/storage/preference_store.h"

#include <utf8.h>

#include <cmath>

#include "engine/json/json_archive.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/save_step.h"
#include "engine/storage/text_file.h"

namespace engine {

namespace {

template <class T>
struct Entry {
    std::string key;
    T value{};
};

template <class T>
void Describe(JsonArchive& archive, Entry<T>& entry) {
    archive("key", entry.key);
    archive("value", entry.value);
}

// One list per type, so that a value's type is known from its list when the file is read: 1 as an
// int and 1 as a float stay apart.
struct PreferenceFile {
    std::vector<Entry<int>> ints;
    std::vector<Entry<float>> floats;
    std::vector<Entry<std::string>> texts;
};
ENGINE_JSON_FIELDS(PreferenceFile, ints, floats, texts)

std::filesystem::path WithSuffix(std::filesystem::path path, const char* suffix) {
    path += suffix;
    return path;
}

bool IsUtf8(std::string_view text) { return utf8::find_invalid(text.begin(), text.end()) == text.end(); }

}  // namespace

PreferenceStore::PreferenceStore(Runtime& runtime)
    : runtime_(runtime), file_(runtime.Get<DataFolder>().Path() / kFileName) {
    Load();
    pauseListener_ = runtime_.Application().pauseChanged.AddListener([this](bool paused) {
        if (paused) Save();
    });
    quitListener_ = runtime_.Application().quitting.AddListener([this] { Save(); });
}

PreferenceStore::~PreferenceStore() {
    // The listeners capture this, so they must be gone before the object is.
    runtime_.Application().pauseChanged.RemoveListener(pauseListener_);
    runtime_.Application().quitting.RemoveListener(quitListener_);
    if (dirty_) Save();
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// A value of another type counts as absent and is not converted: after SetFloat("volume", 1.0f),
// GetInt("volume", 7) gives 7.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    const float* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // JSON has no number for NaN or infinity. The key keeps its old value.
    if (!std::isfinite(value)) {
        Log::Error("Preference {} refused: not a finite number", key);
        return;
    }
    Set(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!IsUtf8(value)) {
        Log::Error("Preference {} refused: the text is not UTF-8", key);
        return;
    }
    Set(key, std::string(value));
}

void PreferenceStore::Set(std::string_view key, Value value) {
    // Checked here for all three setters, because keys go into the JSON file as text.
    if (!IsUtf8(key)) {
        Log::Error("A preference key that is not UTF-8 was refused");
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // The new value may have another type, which then becomes the type of the key.
        it->second = std::move(value);
    }
    dirty_ = true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

// Writes whether or not dirty_ is set. Standard exceptions from the file steps are logged and not
// passed on, which matters because the destructor calls this.
void PreferenceStore::Save() {
    PreferenceFile record;
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            record.ints.push_back({key, *i});
        } else if (const float* f = std::get_if<float>(&value)) {
            record.floats.push_back({key, *f});
        } else {
            record.texts.push_back({key, std::get<std::string>(value)});
        }
    }
    const auto temporary = WithSuffix(file_, ".tmp");
    try {
        const SaveStepHook* hook = runtime_.Find<SaveStepHook>();
        // The full text goes to the temporary file first, so a failed write does not leave the
        // current file half written.
        WriteTextFileDurably(temporary, ToJson(record), hook);
        ReplaceWithBackup(temporary, file_, WithSuffix(file_, ".bak"), hook);
        // Cleared only after both steps succeeded, so after a failure the destructor tries again.
        dirty_ = false;
    } catch (const std::exception& failure) {
        Log::Error("Saving the preferences to {} failed: {}", file_.string(), failure.what());
    }
}

void PreferenceStore::Load() {
    bool unreadable = false;
    // The main file is tried before the backup; the first readable one wins, and the two are never
    // merged.
    for (const auto& file : {file_, WithSuffix(file_, ".bak")}) {
        std::error_code ignored;
        if (!std::filesystem::exists(file, ignored)) continue;
        std::string error;
        std::optional<PreferenceFile> record;
        if (const auto text = ReadTextFile(file, kJsonMaxTextBytes, &error)) {
            record = FromJson<PreferenceFile>(*text, &error);
        }
        if (!record) {
            unreadable = true;
            Log::Warning("Preferences in {} are unreadable: {}", file.string(), error);
            continue;
        }
        // A key found more than once takes the last value read: one in both ints and texts ends up
        // as text.
        for (auto& entry : record->ints) values_.insert_or_assign(std::move(entry.key), entry.value);
        for (auto& entry : record->floats) values_.insert_or_assign(std::move(entry.key), entry.value);
        for (auto& entry : record->texts)
            values_.insert_or_assign(std::move(entry.key), std::move(entry.value));
        return;
    }
    // A first start, with neither file present, gives no warning.
    if (unreadable) Log::Warning("Starting with empty preferences");
}

}  // namespace engine
