#include "creature/model/creature_text_registry.h"

#include <map>

#include "core/cipher/string_hasher.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"

namespace vexmold {

namespace {
struct RegisteredCreatureTexts {
    std::map<std::string, std::string, std::less<>> byKey;
};

RegisteredCreatureTexts& Texts() { return engine::Runtime::Current().Get<RegisteredCreatureTexts>(); }
}  // namespace

std::string CreatureTextRegistry::Register(std::string_view json) {
    if (json.empty()) return {};
    std::string key = StringHasher::Hash(HashAlgorithm::Sha256, json);
    Texts().byKey.insert_or_assign(key, std::string(json));
    return key;
}

bool CreatureTextRegistry::TryGet(std::string_view key, CreatureData& creature) {
    if (key.empty()) return false;
    auto& texts = Texts().byKey;
    const auto it = texts.find(key);
    if (it == texts.end()) return false;
    std::string error;
    auto parsed = engine::FromJson<CreatureData>(it->second, &error);
    if (!parsed) {
        engine::Log::Warning("The creature registered under {} does not read: {}", it->first, error);
        return false;
    }
    creature = std::move(*parsed);
    return true;
}

void CreatureTextRegistry::Clear() { Texts().byKey.clear(); }

}  // namespace vexmold
