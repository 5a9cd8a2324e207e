/*
 * Adds a part's complexity, health, weight and speed to a creature's totals and subtracts the same
 * fields again, so they must not change between the two calls.
 */
#include "creature/model/body_part.h"

namespace vexmold {

void BodyPart::AddTo(CreatureStatistics& statistics) const {
    statistics.complexity += complexity;
    statistics.healthBodyParts += health;
    statistics.weightBodyParts += weight;
    statistics.speedBodyParts += speed;
}

void BodyPart::RemoveFrom(CreatureStatistics& statistics) const {
    statistics.complexity -= complexity;
    statistics.healthBodyParts -= health;
    statistics.weightBodyParts -= weight;
    statistics.speedBodyParts -= speed;
}

}  // namespace vexmold
