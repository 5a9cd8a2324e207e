// Creatures that a map places as decoration are known to every peer from the map itself, so the
// network only names them: each registers its JSON text under the text's SHA-256 digest, and a
// peer rebuilds the creature from the key it receives. One registry per runtime.
#pragma once

#include <string>
#include <string_view>

#include "creature/model/creature_data.h"

namespace engine {
class Runtime;
}

namespace vexmold {

class CreatureTextRegistry {
public:
    CreatureTextRegistry() = delete;

    // The key of the text in the runtime's registry (replacing an earlier text under it), or
    // empty for an empty text.
    static std::string Register(engine::Runtime& runtime, std::string_view json);
    // The text registered under `key` read as a creature; false for an unknown key or a text that
    // does not read as one. The record is not validated: it comes from a map, so what builds it
    // passes it through CreatureValidator::Admit first.
    static bool TryGet(engine::Runtime& runtime, std::string_view key, CreatureData& creature);
    // Forgets every entry (a new map is loading).
    static void Clear(engine::Runtime& runtime);
};

}  // namespace vexmold
