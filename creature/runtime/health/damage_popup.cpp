/*
 * Turns a damage amount into display text and times the removal of its own object.
 */
#include "creature/runtime/health/damage_popup.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {

void DamagePopup::Show(float amount) {
    amount_ = amount;
    // Halves round away from zero; 24.6 gives "25".
    text_ = fmt::format("{}", static_cast<long long>(std::lround(amount)));
}

void DamagePopup::Start() { engine::Destroy(GetGameObject(), lifetime); }

}  // namespace vexmold
