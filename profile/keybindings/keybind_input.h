// Evaluates the player's key bindings: a binding with a modifier needs that modifier held; one
// without needs every modifier key of the table up (other than its own key), so plain Z is not
// Ctrl+Z. Also reads the look input: the pointer's look axes on desktop, the first touch not over
// the interface on a handheld. Everything is read from the runtime given (the caller's own).
#pragma once

#include <array>

#include "engine/input/key_code.h"
#include "profile/keybindings/keybind.h"

namespace engine {
class Runtime;
}

namespace vexmold {

class KeybindInput {
public:
    KeybindInput() = delete;

    // Left shift, left control, left command, left alt, right shift, right control, right
    // command, right alt.
    static constexpr std::array<engine::KeyCode, 8> kModifierKeys = {
        engine::KeyCode::LeftShift,    engine::KeyCode::LeftControl, engine::KeyCode::LeftCommand,
        engine::KeyCode::LeftAlt,      engine::KeyCode::RightShift,  engine::KeyCode::RightControl,
        engine::KeyCode::RightCommand, engine::KeyCode::RightAlt,
    };
    // A touch's movement per frame counts this much towards the look axes.
    static constexpr float kTouchLookScale = 0.1f;

    static bool ModifierMatches(engine::Runtime& runtime, const Keybind& bind);
    static bool IsHeld(engine::Runtime& runtime, const Keybind& bind);
    static bool WasPressed(engine::Runtime& runtime, const Keybind& bind);
    static bool WasReleased(engine::Runtime& runtime, const Keybind& bind);
    // Whether either axis is non-zero.
    static bool ReadLook(engine::Runtime& runtime, float& x, float& y);
};

}  // namespace vexmold
