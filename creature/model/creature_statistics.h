// A creature's statistics: the body's terms, the sums its parts add, and the values derived from both.
#pragma once

#include <vector>

#include "creature/model/diet.h"

namespace vexmold {

struct CreatureStatistics {
    static constexpr int MaxHealth = 1000;

    int complexity = 0;
    std::vector<Diet> diets;
    float weightBody = 0.0f;
    float weightBodyParts = 0.0f;
    float speedBody = 0.0f;
    float speedBodyParts = 0.0f;
    int healthBody = 0;
    int healthBodyParts = 0;
    // Extra speed term set by other components.
    float speedBonus = 0.0f;

    // max(0, body + parts).
    float Weight() const;
    // body + parts + 100, within 0..MaxHealth.
    int Health() const;
    // 1 + body + parts + bonus, within 0..3; 1 when that is not a finite number.
    float Speed() const;
    // None without mouths; Omnivore when any mouth is omnivorous or unset or both meat and plants
    // are eaten; otherwise the one diet.
    Diet CombinedDiet() const;
    // Clears what the parts add; the body's terms stay.
    void Reset();
};

}  // namespace vexmold
