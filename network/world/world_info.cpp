/*
 * Resolves a map's display name through the localised string table.
 */
#include "network/world/world_info.h"

#include "core/text/text_utility.h"

namespace vexmold {

std::string WorldInfo::GetDisplayName() const {
    std::string key = std::string(MAP_NAME_KEY_PREFIX) + mapName;
    // Only ASCII letters are folded, so "ComingSoon" is looked up as "map.comingsoon".
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return TextUtility::HasEntry(key) ? TextUtility::Localize(key) : mapName;
}

}  // namespace vexmold
