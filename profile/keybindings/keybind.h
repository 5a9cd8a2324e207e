// One key binding: a key and an optional modifier key, as engine key codes.
#pragma once

#include <string>

#include "engine/input/key_code.h"

namespace vexmold {

struct Keybind {
    engine::KeyCode key = engine::KeyCode::None;
    engine::KeyCode modifierKey = engine::KeyCode::None;

    constexpr Keybind() = default;
    constexpr explicit Keybind(engine::KeyCode key_, engine::KeyCode modifier = engine::KeyCode::None)
        : key(key_), modifierKey(modifier) {}

    engine::KeyCode Key() const { return key; }
    engine::KeyCode ModifierKey() const { return modifierKey; }
    // The binding with neither key nor modifier (a passive ability has it).
    static constexpr Keybind None() { return Keybind(); }

    // "P", or "LeftControl + P" with a modifier.
    std::string ToString() const;

    friend constexpr bool operator==(const Keybind&, const Keybind&) = default;
};

}  // namespace vexmold
