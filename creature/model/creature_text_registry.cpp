/*
 * Keeps creature JSON under its digest in a per-runtime map and parses it anew on each lookup, so
 * successful lookups yield separate records. Keys from Register work in TryGet until Clear empties
 * the map.
 */
#include "creature/model/creature_text_registry.h"

#include <map>

#include "core/cipher/string_hasher.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"

namespace vexmold {

namespace {
struct RegisteredCreatureTexts {
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> byKey;
};

RegisteredCreatureTexts& Texts(engine::Runtime& runtime) { return runtime.Get<RegisteredCreatureTexts>(); }
}  // namespace

std::string CreatureTextRegistry::Register(engine::Runtime& runtime, std::string_view json) {
    if (json.empty()) return {};
    std::string key = StringHasher::Hash(HashAlgorithm::Sha256, json);
    Texts(runtime).byKey.insert_or_assign(key, std::string(json));
    return key;
}

bool CreatureTextRegistry::TryGet(engine::Runtime& runtime, std::string_view key, CreatureData& creature) {
    if (key.empty()) return false;
    auto& texts = Texts(runtime).byKey;
    const auto it = texts.find(key);
    if (it == texts.end()) return false;
    std::string error;
    // Parsed into a local first, so the caller's record stays untouched when the text does not
    // read.
    auto parsed = engine::FromJson<CreatureData>(it->second, &error);
    if (!parsed) {
        engine::Log::Warning("The creature registered under {} does not read: {}", it->first, error);
        return false;
    }
    creature = std::move(*parsed);
    return true;
}

void CreatureTextRegistry::Clear(engine::Runtime& runtime) { Texts(runtime).byKey.clear(); }

}  // namespace vexmold
