/*
 * Fills the two later bindings first, judges the whole record afterwards, and passes selected
 * bindings on by name.
 */
#include "profile/keybindings/keybindings_repair.h"

namespace vexmold {

bool RepairKeybindings(Keybindings& record) {
    using engine::KeyCode;
    bool changed = false;
    if (record.charge.key == KeyCode::None) {
        record.charge = Keybind(KeyCode::F);
        changed = true;
    }
    if (record.stomp.key == KeyCode::None) {
        record.stomp = Keybind(KeyCode::F);
        changed = true;
    }
    // Must follow the two fills: otherwise a record lacking only charge would lose the player's
    // other keys.
    if (record.AnyNone()) {
        record.Revert();
        changed = true;
    }
    return changed;
}

void HandOutKeybindings(const Keybindings& record, KeybindRegistry& registry) {
    // Find's result is dereferenced, so each listed name must be a real binding.
    for (std::string_view name : kHandedOutKeybindings) registry.HandOut(name, *record.Find(name));
}

}  // namespace vexmold
