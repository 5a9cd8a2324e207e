/*
 * Derives a creature's totals from the body's terms and the part sums, bounding each result.
 * Nothing is cached: a call reads the fields as they stand.
 */
#include "creature/model/creature_statistics.h"

#include <algorithm>
#include <cmath>

namespace vexmold {

float CreatureStatistics::Weight() const { return std::max(0.0f, weightBody + weightBodyParts); }

int CreatureStatistics::Health() const {
    // Widened before adding, so large terms cannot overflow int: 950 + 200 + 100 gives 1250,
    // clamped to 1000.
    const long long sum = static_cast<long long>(healthBody) + healthBodyParts + 100;
    return static_cast<int>(std::clamp<long long>(sum, 0, MaxHealth));
}

float CreatureStatistics::Speed() const {
    const float sum = 1.0f + speedBody + speedBodyParts + speedBonus;
    // Needed because clamp would pass NaN through.
    if (!std::isfinite(sum)) return 1.0f;
    return std::clamp(sum, 0.0f, 3.0f);
}

Diet CreatureStatistics::CombinedDiet() const {
    Diet last = Diet::None;
    for (Diet diet : diets) {
        if (diet == Diet::Omnivore || diet == Diet::None) return Diet::Omnivore;
        // Comparing neighbours suffices: a mixed pair returns at once, so `last` holds the one
        // diet seen so far.
        if ((diet == Diet::Carnivore && last == Diet::Herbivore) ||
            (diet == Diet::Herbivore && last == Diet::Carnivore)) {
            return Diet::Omnivore;
        }
        last = diet;
    }
    return last;
}

void CreatureStatistics::Reset() {
    complexity = 0;
    healthBodyParts = 0;
    weightBodyParts = 0.0f;
    speedBodyParts = 0.0f;
    diets.clear();
}

}  // namespace vexmold
