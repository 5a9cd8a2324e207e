// What caused a creature's damage; sent in remote calls as a 32-bit value.
#pragma once

#include <cstdint>

namespace vexmold {

enum class DamageReason : std::int32_t {
    Misc = 0,
    Acid = 1,
    Hunger = 2,
    Suicide = 3,
    Drowning = 4,
    Spin = 5,
    Fire = 6,
    ElectricShock = 7,
    Charged = 8,
    Bite = 9,
    Projectile = 10,
    Bees = 11,
    Vehicle = 12,
    Stomp = 13,
};

// A received value may be anything; only the named reasons are accepted.
constexpr bool IsValidDamageReason(DamageReason reason) {
    const auto value = static_cast<std::int32_t>(reason);
    return value >= static_cast<std::int32_t>(DamageReason::Misc) &&
           value <= static_cast<std::int32_t>(DamageReason::Stomp);
}

}  // namespace vexmold
