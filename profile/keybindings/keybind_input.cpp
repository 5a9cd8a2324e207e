/*
 * Answers questions about bindings from the runtime's current input and keeps no state of its own.
 * The three key queries pass through ModifierMatches first and differ only in what they then ask
 * about the main key. ReadLook stands apart and picks its source by device type.
 */
#include "profile/keybindings/keybind_input.h"

#include "core/system/system_utility.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_system.h"

namespace vexmold {

bool KeybindInput::ModifierMatches(engine::Runtime& runtime, const Keybind& bind) {
    const engine::Input& input = engine::Input::Of(runtime);
    if (bind.modifierKey != engine::KeyCode::None) return input.GetKey(bind.modifierKey);
    for (engine::KeyCode modifier : kModifierKeys) {
        // The binding's own key is exempt, or a binding to left shift alone would block itself.
        if (modifier != bind.key && input.GetKey(modifier)) return false;
    }
    return true;
}

bool KeybindInput::IsHeld(engine::Runtime& runtime, const Keybind& bind) {
    return ModifierMatches(runtime, bind) && engine::Input::Of(runtime).GetKey(bind.key);
}
bool KeybindInput::WasPressed(engine::Runtime& runtime, const Keybind& bind) {
    return ModifierMatches(runtime, bind) && engine::Input::Of(runtime).GetKeyDown(bind.key);
}
// The modifier is tested in the frame of the release, so Ctrl+Z counts only if control is still
// down when Z goes up.
bool KeybindInput::WasReleased(engine::Runtime& runtime, const Keybind& bind) {
    return ModifierMatches(runtime, bind) && engine::Input::Of(runtime).GetKeyUp(bind.key);
}

bool KeybindInput::ReadLook(engine::Runtime& runtime, float& x, float& y) {
    x = y = 0.0f;
    engine::Input& input = engine::Input::Of(runtime);
    if (!SystemUtility::IsDeviceType(runtime, engine::DeviceType::Handheld)) {
        const engine::Vec2 look = input.LookAxes();
        x = look.x;
        y = look.y;
    } else {
        engine::EventSystem* system = engine::EventSystem::Current(runtime);
        for (const engine::Touch& touch : input.Touches()) {
            // Without an event system no touch counts as over the interface.
            if (system && system->IsPointerOverUi(touch.fingerId)) continue;
            x = touch.deltaPosition.x * kTouchLookScale;
            y = touch.deltaPosition.y * kTouchLookScale;
            // The first free touch decides even when it did not move; a second moving finger is
            // then ignored.
            break;
        }
    }
    return x != 0.0f || y != 0.0f;
}

}  // namespace vexmold
