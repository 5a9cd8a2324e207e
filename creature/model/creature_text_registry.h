// Creatures that a map places as decoration are known to every peer from the map itself, so the
// network only names them: each registers its JSON text under the text's SHA-256 digest, and a
// peer rebuilds the creature from the key it receives. One registry per runtime.
#pragma once

#include <string>
#include <string_view>

#include "creature/model/creature_data.h"

namespace vexmold {

class CreatureTextRegistry {
public:
    CreatureTextRegistry() = delete;

    // The key of the text (replacing an earlier text under it), or empty for an empty text.
    static std::string Register(std::string_view json);
    // The registered text of `key` read as a creature; false for an unknown key or a text that
    // does not read as one.
    static bool TryGet(std::string_view key, CreatureData& creature);
    // Forgets every entry (a new map is loading).
    static void Clear();
};

}  // namespace vexmold
