/*
 * Writes a binding as text from the engine's key names, with the modifier in front only when there
 * is one.
 */
#include "profile/keybindings/keybind.h"

#include <fmt/format.h>

namespace vexmold {

namespace {
constexpr const char* kJoinPattern = "{0} + {1}";
}

std::string Keybind::ToString() const {
    if (modifierKey == engine::KeyCode::None) return std::string(engine::KeyCodeName(key));
    return fmt::format(fmt::runtime(kJoinPattern), engine::KeyCodeName(modifierKey),
                       engine::KeyCodeName(key));
}

}  // namespace vexmold
