/*
 * Turns a damage reason into its fixed name by table lookup.
 */
#include "creature/health/damage_reason.h"

#include <array>

namespace vexmold {

std::string_view DamageReasonName(DamageReason reason) {
    static constexpr std::array<std::string_view, 14> names{
        "Misc",          "Acid",    "Hunger", "Suicide",    "Drowning", "Spin",    "Fire",
        "ElectricShock", "Charged", "Bite",   "Projectile", "Bees",     "Vehicle", "Stomp"};
    // Must precede the unchecked index below; names follow the enum's numbers, so 9 gives "Bite".
    if (!IsValidDamageReason(reason)) return "Unknown";
    return names[static_cast<std::size_t>(reason)];
}

}  // namespace vexmold
