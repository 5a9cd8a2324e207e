#include "profile/keybindings/keybind_input.h"

#include "core/system/system_utility.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_system.h"

namespace vexmold {

namespace {
engine::Input& CurrentInput() { return engine::Input::Of(engine::Runtime::Current()); }
}  // namespace

bool KeybindInput::ModifierMatches(const Keybind& bind) {
    const engine::Input& input = CurrentInput();
    if (bind.modifierKey != engine::KeyCode::None) return input.GetKey(bind.modifierKey);
    for (engine::KeyCode modifier : kModifierKeys) {
        if (modifier != bind.key && input.GetKey(modifier)) return false;
    }
    return true;
}

bool KeybindInput::IsHeld(const Keybind& bind) {
    return ModifierMatches(bind) && CurrentInput().GetKey(bind.key);
}
bool KeybindInput::WasPressed(const Keybind& bind) {
    return ModifierMatches(bind) && CurrentInput().GetKeyDown(bind.key);
}
bool KeybindInput::WasReleased(const Keybind& bind) {
    return ModifierMatches(bind) && CurrentInput().GetKeyUp(bind.key);
}

bool KeybindInput::ReadLook(float& x, float& y) {
    x = y = 0.0f;
    engine::Input& input = CurrentInput();
    if (!SystemUtility::IsDeviceType(engine::DeviceType::Handheld)) {
        const engine::Vec2 look = input.LookAxes();
        x = look.x;
        y = look.y;
    } else {
        engine::EventSystem* system = engine::EventSystem::Current();
        for (const engine::Touch& touch : input.Touches()) {
            if (system && system->IsPointerOverUi(touch.fingerId)) continue;
            x = touch.deltaPosition.x * kTouchLookScale;
            y = touch.deltaPosition.y * kTouchLookScale;
            break;
        }
    }
    return x != 0.0f || y != 0.0f;
}

}  // namespace vexmold
