/*
 * Loads the build's keys from a JSON file and looks them up by name. The constructor does all the
 * reading, and a file that cannot be read ends on the same path as one that cannot be parsed.
 * Nothing changes the keys afterwards, so a pointer from Find stays valid as long as the
 * SecretKeys object lives.
 */
#include "core/save/secret_key.h"

#include <vector>

#include "engine/json/json_archive.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/text_file.h"

namespace vexmold {

namespace {

struct KeyEntry {
    std::string name;
    std::string value;
};
ENGINE_JSON_FIELDS(KeyEntry, name, value)

struct KeyFile {
    std::string defaultPassphrase;
    std::vector<KeyEntry> keys;
};
ENGINE_JSON_FIELDS(KeyFile, defaultPassphrase, keys)

constexpr std::size_t kMaxKeyFileBytes = 1 << 20;

}  // namespace

SecretKeys::SecretKeys(engine::Runtime& runtime) {
    const auto file = runtime.Options().contentDir / kFileName;
    std::string error;
    std::optional<KeyFile> record;
    if (const auto text = engine::ReadTextFile(file, kMaxKeyFileBytes, &error)) {
        record = engine::FromJson<KeyFile>(*text, &error);
    }
    if (!record) {
        engine::Log::Error("The keys of the build in {} are unreadable: {}", file.string(), error);
        return;
    }
    defaultPassphrase_ = std::move(record->defaultPassphrase);
    // When two entries share a name, the later one wins.
    for (auto& entry : record->keys)
        keys_.insert_or_assign(std::move(entry.name), SecretKey(std::move(entry.value)));
}

const SecretKey* SecretKeys::Find(std::string_view name) const {
    const auto it = keys_.find(name);
    return it == keys_.end() ? nullptr : &it->second;
}

}  // namespace vexmold
