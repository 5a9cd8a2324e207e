/*
 * Lists a mouth's diet in the creature statistics and unlists it again.
 */
#include "creature/model/body_part_kinds.h"

#include <algorithm>

namespace vexmold {

void Mouth::AddTo(CreatureStatistics& statistics) const {
    BodyPart::AddTo(statistics);
    statistics.diets.push_back(diet);
}

void Mouth::RemoveFrom(CreatureStatistics& statistics) const {
    BodyPart::RemoveFrom(statistics);
    auto it = std::find(statistics.diets.begin(), statistics.diets.end(), diet);
    // Erases the first match only, so equal diets from other mouths stay listed.
    if (it != statistics.diets.end()) statistics.diets.erase(it);
}

}  // namespace vexmold
