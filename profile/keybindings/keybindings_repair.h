// The start-up steps of the key-bindings manager: mend the loaded record, then hand the keys out.
#pragma once

#include <array>
#include <string_view>

#include "profile/keybindings/keybind_registry.h"
#include "profile/keybindings/keybindings.h"

namespace vexmold {

// `charge` and `stomp` came after earlier releases: unset, they get F. A record with any other
// binding unset is reverted to the defaults. True when the record changed (the caller saves it).
bool RepairKeybindings(Keybindings& record);

// The bindings that the players menu, photo mode and the ability kinds take.
inline constexpr std::array<std::string_view, 18> kHandedOutKeybindings = {
    "photoMode",   "viewPlayers", "bite",   "drop",        "hold",  "shoot", "flap",   "jump",  "spit",
    "breatheFire", "growl",       "sprint", "nightVision", "dance", "spin",  "charge", "stomp", "whistle"};

void HandOutKeybindings(const Keybindings& record, KeybindRegistry& registry);

}  // namespace vexmold
